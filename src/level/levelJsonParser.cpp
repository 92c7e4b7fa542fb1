#include "level/levelJsonParser.h"

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// The document built from the parser's events (the builder pattern over a SAX stream), so that
// the parse can be stopped at a depth and its errors keep their byte position.
class documentBuilder : public nlohmann::json_sax<json> {
public:
    explicit documentBuilder(json& root) : root_(root) {}

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t& /*text*/) override { return add(value); }
    bool string(string_t& value) override { return add(std::move(value)); }
    bool binary(binary_t& value) override { return add(json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) override { return open(json::object()); }
    bool key(string_t& name) override {
        member_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t /*elements*/) override { return open(json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        errorAt = position;
        errorToken = token;
        errorId = error.id;
        errorText = error.what();
        return false;
    }

    bool tooDeep = false;
    std::size_t errorAt = 0;
    std::string errorToken;
    int errorId = 0;
    std::string errorText;

private:
    json* place(json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        if (open_.back()->is_array()) {
            open_.back()->push_back(std::move(value));
            return &open_.back()->back();
        }
        *member_ = std::move(value);
        return member_;
    }
    bool add(json&& value) {
        place(std::move(value));
        return true;
    }
    bool open(json&& container) {
        if (open_.size() >= levelJsonParser::maxDepth) {
            tooDeep = true;
            return false;
        }
        open_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;
    json* member_ = nullptr;
};

// Where the nesting first goes past the limit: the bracket that opens one level too many.
std::size_t firstTooDeep(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > levelJsonParser::maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return text.size();
}

// A message shows the file's text only as printable ASCII: a level file's bytes, whatever they
// are, never reach the terminal raw.
std::string printable(std::string_view text, std::size_t longest = 200) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (text.size() > longest) out += "...";
    return out;
}

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 5:
// syntax error while parsing value - unexpected '}'; expected ..."; the place is given
// separately, so keep what follows it.
std::string syntaxMessage(const std::string& what) {
    const std::size_t colon = what.find(": ");
    const std::string message = colon == std::string::npos ? std::string() : what.substr(colon + 2);
    return message.empty() ? "malformed JSON" : printable(message);
}

}  // namespace

std::string levelJsonParser::lineAndColumn(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<json> levelJsonParser::parse(std::string_view text, levelProblem& problem) {
    json root;
    documentBuilder builder(root);
    if (json::sax_parse(text.begin(), text.end(), &builder)) return root;
    if (builder.tooDeep) {
        problem = {lineAndColumn(text, firstTooDeep(text)),
                   "lists and objects nested more than " + std::to_string(maxDepth) + " deep"};
        return std::nullopt;
    }
    // The parser counts bytes read when it gave up; the offending byte is the last one read.
    const std::size_t at = builder.errorAt == 0 ? 0 : builder.errorAt - 1;
    constexpr int numberOverflow = 406;
    if (builder.errorId == numberOverflow) {
        // The number has been read whole: its place is where it starts.
        const std::size_t start = at + 1 >= builder.errorToken.size() ? at + 1 - builder.errorToken.size() : 0;
        problem = {lineAndColumn(text, start), "the number " + printable(builder.errorToken, 40) + " is too large"};
    } else {
        problem = {lineAndColumn(text, at), syntaxMessage(builder.errorText)};
    }
    return std::nullopt;
}
