#pragma once
// The page's Web Audio player for the game's sound. The page holds the clips and plays them
// itself, once the first touch has let it start (browsers allow sound only after one); a
// sound started before that is let go.
namespace bd {

class Audio;

class WebSound {
public:
    // Tells `audio` to hand every sound it starts to the page, each clip going over the first
    // time it is played.
    static void attach(Audio& audio);
};

}  // namespace bd
