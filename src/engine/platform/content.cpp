/*
 * Reads JSON content and turns each unusable value into an exception that names its file and
 * field. Load finds the file in the content folder, LoadFile reads it and Parse builds one
 * immutable tree. From the root node, Child and Items hand out further nodes that share the tree
 * and extend the field path. The As specialisations check the stored kind and range before
 * converting, and report through Fail, which adds the path gathered on the way down. During
 * parsing no nodes exist yet, so a small tracker follows the parser's events to supply that path.
 */
#include "engine/platform/content.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace engine {

// The base class is initialised first and copies both strings into the message, so moving them
// into the members afterwards is fine. An empty field leaves the field part out of the message.
ContentError::ContentError(std::string file, std::string field, const std::string& problem)
    : std::runtime_error("content error in " + file + (field.empty() ? "" : ", field \"" + field + "\"") + ": " +
                         problem),
      file_(std::move(file)),
      field_(std::move(field)) {}

// `node` must point into the tree that `root` owns. Each view holds a share of the root, so a
// child stays valid after the node it came from is gone.
ContentNode::ContentNode(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string file,
                         std::string path)
    : root_(std::move(root)), node_(node), file_(std::move(file)), path_(std::move(path)) {}

ContentNode ContentNode::Load(const std::filesystem::path& relativePath) {
    // Errors show the relative path with forward slashes, so the message does not depend on where
    // the content folder lies.
    return LoadFile(Application::ContentPath() / relativePath, relativePath.generic_string());
}

ContentNode ContentNode::LoadFile(const std::filesystem::path& file, std::string displayName) {
    auto text = files::ReadAll(file);
    if (!text) throw ContentError(displayName, "", "file is missing or unreadable (" + file.string() + ")");
    return Parse(*text, std::move(displayName));
}

namespace {

// Where the parser is in the file, as a field path ("levels[2].size[0]"), so a value it cannot
// read (a number too large for a double) is named by its field.
class ParsePosition {
public:
    // Called for each parser event. It returns true throughout because a false result would make
    // the parser drop the value from the tree.
    bool Track(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start: levels_.push_back({false, "", 0}); break;
            case Event::array_start: levels_.push_back({true, "", 0}); break;
            case Event::key: levels_.back().key = parsed.get<std::string>(); break;
            case Event::object_end:
            case Event::array_end:
                // The closed container is popped before NextItem, so the step counts it as one
                // finished item of its parent. In {"levels":[{},{"size":[1e999 the first {} moves
                // the index of "levels" to 1, and the failing number is named levels[1].size[0].
                levels_.pop_back();
                NextItem();
                break;
            // A number that cannot be read throws before its value event, so the index still
            // points at it.
            case Event::value: NextItem(); break;
        }
        return true;
    }
    // Joins the open levels from the outside in; a dot goes before a key only when something
    // precedes it.
    std::string Path() const {
        std::string path;
        for (const Level& level : levels_)
            path += level.array ? "[" + std::to_string(level.index) + "]" : (path.empty() ? "" : ".") + level.key;
        return path;
    }

private:
    // One open container: arrays use `index`, objects use `key`.
    struct Level {
        bool array;
        std::string key;
        std::size_t index;
    };
    // Objects need no step, because the next key event overwrites the key. A value at the top
    // level has no container, hence the check for empty.
    void NextItem() {
        if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
    }
    std::vector<Level> levels_;
};

}  // namespace

ContentNode ContentNode::Parse(std::string_view text, std::string displayName) {
    auto root = std::make_shared<nlohmann::json>();
    ParsePosition position;
    try {
        *root = nlohmann::json::parse(text.begin(), text.end(),
                                      [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                                          return position.Track(event, parsed);
                                      });
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(std::move(displayName), "", std::string("not valid JSON: ") + error.what());
    } catch (const nlohmann::json::out_of_range&) {
        // The one value the parser gives up on inside valid syntax: a number past a double's range.
        throw ContentError(std::move(displayName), position.Path(), "is a number too large to read");
    }
    // Taken before the call because the order in which arguments are evaluated is unspecified:
    // root.get() beside std::move(root) could read a pointer already moved from.
    const nlohmann::json* node = root.get();
    return ContentNode(std::move(root), node, std::move(displayName), "");
}

// A member of the root has no leading dot: "size" at the top, "levels[2].size" further down.
std::string ContentNode::MemberPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void ContentNode::RequireObject() const {
    if (!node_->is_object()) Fail("must be an object");
}

bool ContentNode::IsArray() const { return node_->is_array(); }
bool ContentNode::IsObject() const { return node_->is_object(); }
bool ContentNode::IsNull() const { return node_->is_null(); }

// A member holding null counts as present, so Get with a fallback then fails on the kind of the
// value instead of using the fallback. On a node that is not an object the answer is false, and
// the fallback is used.
bool ContentNode::Has(std::string_view key) const { return node_->is_object() && node_->contains(key); }

ContentNode ContentNode::Child(std::string_view key) const {
    RequireObject();
    auto it = node_->find(key);
    // Thrown directly with the member's own path, so the error names the absent field and not its
    // parent.
    if (it == node_->end()) throw ContentError(file_, MemberPath(key), "is missing");
    return ContentNode(root_, &*it, file_, MemberPath(key));
}

std::vector<ContentNode> ContentNode::Items(std::string_view key) const { return Child(key).Items(); }

// Each element gets its index in the path, as in "cars[2]", so later errors below it can be
// located. An empty array gives an empty vector.
std::vector<ContentNode> ContentNode::Items() const {
    if (!node_->is_array()) Fail("must be an array");
    std::vector<ContentNode> items;
    items.reserve(node_->size());
    for (std::size_t i = 0; i < node_->size(); ++i)
        items.push_back(ContentNode(root_, &(*node_)[i], file_, path_ + "[" + std::to_string(i) + "]"));
    return items;
}

std::vector<std::string> ContentNode::Keys() const {
    RequireObject();
    std::vector<std::string> keys;
    for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
    return keys;
}

void ContentNode::Fail(const std::string& problem) const { throw ContentError(file_, path_, problem); }

void ContentNode::Fail(std::string_view key, const std::string& problem) const {
    throw ContentError(file_, MemberPath(key), problem);
}

template <>
bool ContentNode::As<bool>() const {
    if (!node_->is_boolean()) Fail("must be true or false");
    return node_->get<bool>();
}

template <>
long long ContentNode::As<long long>() const {
    // The parser stores non-negative integers as unsigned 64-bit values; without this test
    // 9223372036854775808 would wrap to a negative number in the conversion below.
    if (node_->is_number_unsigned() && node_->get<std::uint64_t>() > std::numeric_limits<long long>::max())
        Fail("is out of the 64-bit range");
    if (node_->is_number_integer()) return node_->get<long long>();
    if (node_->is_number_float()) {
        double value = node_->get<double>();
        // Accepts whole numbers written as decimals, such as 3.0 or 1e3, but not 2.5. The bound
        // lies just below 2^53, up to which a double holds every integer exactly, so the cast
        // loses nothing.
        if (std::floor(value) == value && std::abs(value) < 9.0e15) return static_cast<long long>(value);
    }
    Fail("must be a whole number");
}

template <>
int ContentNode::As<int>() const {
    // Any whole number past the range, however written (1e300, 2^64 - 1), is out of range, not
    // "not whole"; a double holds every 32-bit number exactly, so the comparison is exact.
    if (node_->is_number()) {
        const double whole = node_->get<double>();
        if (std::floor(whole) == whole &&
            (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()))
            Fail("is out of the 32-bit range");
    }
    // What is left is a whole number within range, which the cast keeps, or a fraction or another
    // kind of value, which As<long long> rejects with its own message.
    return static_cast<int>(As<long long>());
}

template <>
double ContentNode::As<double>() const {
    // Integers pass too, so content may write 2 where 2.0 is meant.
    if (!node_->is_number()) Fail("must be a number");
    return node_->get<double>();
}

template <>
float ContentNode::As<float>() const {
    return static_cast<float>(As<double>());
}

template <>
std::string ContentNode::As<std::string>() const {
    if (!node_->is_string()) Fail("must be a text");
    return node_->get<std::string>();
}

}  // namespace engine

namespace engine {

template <>
Color ContentNode::As<Color>() const {
    std::string text = As<std::string>();
    // Reads the two hex digits at `at` as a channel from 0 to 1: "80" is 8 * 16 + 0 = 128, and 128
    // / 255 is about 0.502. It indexes without a length check, so it may run only after the size
    // test below.
    auto hex = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            char c = text[i];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return static_cast<float>(value) / 255.0f;
    };
    if (text.size() != 7 && text.size() != 9) Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    if (text[0] != '#') Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // The digit pairs start at 1, 3, 5 and 7, after the '#'. Seven characters carry no alpha, and
    // the colour is then opaque.
    return Color(hex(1), hex(3), hex(5), text.size() == 9 ? hex(7) : 1.0f);
}

}  // namespace engine
