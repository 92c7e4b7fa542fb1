#pragma once
// The level selection grid: builds the buttons of a page of regular levels when the screen
// first runs, turns the pages, and loads the level a button chooses.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object_template.h"

namespace bd {
class Button;
class Label;
class SceneObject;
}  // namespace bd

class levelScreenSetupScript : public bd::Component {
public:
    bd::SceneObject* levelSelectionCanvas = nullptr;
    bd::ObjectTemplate levelSelectionItem;

private:
    int numberOfLevels = 0;

public:
    bd::SceneObject* MainCanvas = nullptr;
    // A page shows this many levels (0: all of them); with more levels than a page, the page
    // buttons and their label turn and tell the pages. Authoring data: without them, one page.
    int levelsPerPage = 0;
    bd::Button* previousPageBtn = nullptr;
    bd::Button* nextPageBtn = nullptr;
    bd::Label* pageLabel = nullptr;

    void start() override;

    void enableAllLevels();
    void loadLevel(int levelNumber);

    // Pages count from 0; the screen opens on the page of the level now chosen.
    int page() const { return page_; }
    int pages() const;
    void showPage(int page);
    void previousPage();
    void nextPage();

    // The name a level's button goes by, so scripts can tap it.
    static std::string buttonName(int level);

private:
    void AddButtons();
    int perPage() const;

    int page_ = 0;
};
