#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"

namespace engine {

// Content that cannot be used. The message names the file and the field, for example
//   content error in levels/level_003.json, field "cars[2].angle": must be one of 0, 90, 180, 270
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, const std::string& problem);
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

// A read-only view of one value inside a content file that knows where it sits, so every read
// that fails can say which file and which field is wrong.
class ContentNode {
public:
    // Parses a file of the content folder (relative to Application::ContentPath()).
    static ContentNode Load(const std::filesystem::path& relativePath);
    // Parses any file; `displayName` is how errors name it.
    static ContentNode LoadFile(const std::filesystem::path& file, std::string displayName);
    static ContentNode Parse(std::string_view text, std::string displayName);

    bool Has(std::string_view key) const;
    ContentNode Child(std::string_view key) const;               // a required member
    std::vector<ContentNode> Items(std::string_view key) const;  // a required array member
    std::vector<ContentNode> Items() const;                      // this node as an array
    std::vector<std::string> Keys() const;                       // member names of this object, in file order

    // A required member of type T (bool, integers, float, double, std::string).
    template <class T>
    T Get(std::string_view key) const {
        return Child(key).As<T>();
    }
    // An optional member; `fallback` when it is absent.
    template <class T>
    T Get(std::string_view key, T fallback) const {
        return Has(key) ? Child(key).As<T>() : fallback;
    }
    template <class T>
    T As() const;

    [[noreturn]] void Fail(const std::string& problem) const;
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;

    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    // The value itself; reading it takes <nlohmann/json.hpp>.
    const nlohmann::json& Json() const { return *node_; }
    bool IsArray() const;
    bool IsObject() const;
    bool IsNull() const;

private:
    ContentNode(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string file,
                std::string path);
    std::string MemberPath(std::string_view key) const;
    void RequireObject() const;

    std::shared_ptr<const nlohmann::json> root_;
    const nlohmann::json* node_;
    std::string file_;
    std::string path_;
};

template <>
bool ContentNode::As<bool>() const;
template <>
int ContentNode::As<int>() const;
template <>
long long ContentNode::As<long long>() const;
template <>
float ContentNode::As<float>() const;
template <>
double ContentNode::As<double>() const;
template <>
std::string ContentNode::As<std::string>() const;
// "#RRGGBB" or "#RRGGBBAA".
template <>
Color ContentNode::As<Color>() const;

}  // namespace engine
