/*
 * Encodes primitive values, names and lengths as little-endian binary or indented XML, decodes
 * them again, and moves whole files between memory and disk. The templates in the header walk a
 * record's fields and call the writers and readers here, so this code never sees a record type. A
 * writer appends to one growing string, while a reader moves position_ forward over a view of the
 * caller's buffer, which must outlive it. The binary header or XML declaration has to be read
 * before anything else. Decoding errors end in the reader's Fail, which reports the position
 * reached at that moment.
 */
#include "core/serializer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/number_text.h"
#include "engine/base/statics.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace Velnora {

SerializationError::SerializationError(std::string_view file, const std::string& problem)
    : std::runtime_error("cannot read \"" + std::string(file) + "\": " + problem) {}

namespace serialization {
namespace {

constexpr std::string_view MAGIC = "VLSR";
constexpr std::uint8_t VERSION = 1;

// Sizes take four bytes in the file. A larger one throws here, because a wrapped count would make
// a reader misplace everything after it.
std::uint32_t Count32(std::size_t count) {
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("serializer: a value of more than 4 GiB cannot be stored");
    return static_cast<std::uint32_t>(count);
}

// Shortest text that reads back as the same value ("inf" and "nan" included).
template <class T>
std::string FormatNumber(T value) {
    return engine::NumberToText(value);
}

// Text content with the XML specials and the control characters (which XML cannot hold
// literally) written as references.
std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the control
        // character test. As an unsigned value it is copied unchanged.
        auto byte = static_cast<unsigned char>(c);
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else if (c == '"') escaped += "&quot;";
        else if (byte < 0x20 || byte == 0x7F) {
            // The longest text is six characters, as in "&#x1F;", plus the terminator. A newline
            // becomes "&#xA;".
            char reference[8];
            std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(byte));
            escaped += reference;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// The writer does not check names, so a field or type name must stay within these characters to be
// readable again.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The character of "amp", "lt", "gt", "quot", "apos", "#N" or "#xN" (ASCII only, which is all we
// write); nothing when the reference is not one of these.
std::optional<char> DecodeReference(std::string_view name) {
    if (name == "amp") return '&';
    if (name == "lt") return '<';
    if (name == "gt") return '>';
    if (name == "quot") return '"';
    if (name == "apos") return '\'';
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    // "#x41" leaves the digits "41" in base 16 and "#65" leaves "65" in base 10; both give 'A'.
    int base = name[1] == 'x' ? 16 : 10;
    std::string_view digits = name.substr(base == 16 ? 2 : 1);
    unsigned code = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
    // The digits must be consumed to the last one, so "#12z" is refused, and so is "#x" with no
    // digits. A code above 0x7F would need more than one byte in UTF-8.
    if (digits.empty() || result.ec != std::errc{} || result.ptr != digits.data() + digits.size() || code > 0x7F)
        return std::nullopt;
    return static_cast<char>(code);
}

}  // namespace

std::string TagName(Tag tag) {
    switch (tag) {
        case Tag::Bool: return "bool";
        case Tag::Int32: return "int32";
        case Tag::Int64: return "int64";
        case Tag::Float: return "float";
        case Tag::Double: return "double";
        case Tag::String: return "string";
        case Tag::List: return "list";
        case Tag::Record: return "record";
    }
    // Reached for a tag byte from a file that matches no enumerator: 9 gives "unknown kind 9".
    return "unknown kind " + std::to_string(static_cast<unsigned>(tag));
}

// ---- binary ----------------------------------------------------------------------------------

BinaryWriter::BinaryWriter() : bytes_(MAGIC) { bytes_.push_back(static_cast<char>(VERSION)); }

// Shifting makes the result independent of the machine's byte order: 0x0102 in four bytes is
// stored as 02 01 00 00.
void BinaryWriter::Little(std::uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void BinaryWriter::Put(bool value) { bytes_.push_back(value ? 1 : 0); }
void BinaryWriter::Put(std::int32_t value) { Little(static_cast<std::uint32_t>(value), 4); }
void BinaryWriter::Put(std::int64_t value) { Little(static_cast<std::uint64_t>(value), 8); }
void BinaryWriter::Put(float value) { Little(engine::BitCast<std::uint32_t>(value), 4); }
void BinaryWriter::Put(double value) { Little(engine::BitCast<std::uint64_t>(value), 8); }

void BinaryWriter::Put(std::string_view value) {
    PutCount(value.size());
    bytes_.append(value);
}

void BinaryWriter::PutTag(Tag tag) { bytes_.push_back(static_cast<char>(tag)); }
void BinaryWriter::PutCount(std::size_t count) { Little(Count32(count), 4); }

std::size_t BinaryWriter::BeginField(std::string_view name, Tag tag) {
    Put(name);
    PutTag(tag);
    return ReserveCount();
}

// The size excludes its own four bytes: with sizeAt 20 and 28 bytes written, it is 4, as for an
// int32. Fields may nest, since each caller holds its own sizeAt.
void BinaryWriter::EndField(std::size_t sizeAt) { FillCount(sizeAt, Count32(bytes_.size() - sizeAt - 4)); }

// Hands back an offset rather than a pointer, because later appends may reallocate bytes_.
std::size_t BinaryWriter::ReserveCount() {
    std::size_t at = bytes_.size();
    Little(0, 4);
    return at;
}

// Overwrites the placeholder in place, lowest byte first to match Little. The offset must come
// from ReserveCount.
void BinaryWriter::FillCount(std::size_t at, std::uint32_t count) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
}

BinaryReader::BinaryReader(std::string_view bytes, std::string_view file, std::size_t offset)
    : bytes_(bytes), file_(file), offset_(offset) {}

void BinaryReader::ReadHeader() {
    // On a file shorter than the magic, substr returns what there is, so an empty file fails the
    // comparison too.
    if (bytes_.substr(0, MAGIC.size()) != MAGIC) Fail("not a save file");
    position_ = MAGIC.size();
    if (auto version = Little(1); version != VERSION) Fail("unsupported format version " + std::to_string(version));
}

std::string_view BinaryReader::Next(std::size_t count) {
    // position_ never exceeds the size, so the subtraction cannot wrap, whereas position_ + count
    // could overflow for a huge count.
    if (count > bytes_.size() - position_) Fail("the data ends early");
    std::string_view part = bytes_.substr(position_, count);
    position_ += count;
    return part;
}

std::uint64_t BinaryReader::Little(int byteCount) {
    std::string_view part = Next(static_cast<std::size_t>(byteCount));
    std::uint64_t value = 0;
    // Going through unsigned char stops a byte such as 0xFF from being sign-extended over the
    // higher bytes. Widening to 64 bits comes before the shift, which reaches 56 for the eighth
    // byte.
    for (int i = 0; i < byteCount; ++i) value |= std::uint64_t{static_cast<unsigned char>(part[i])} << (8 * i);
    return value;
}

void BinaryReader::Get(bool& value) {
    auto byte = Little(1);
    if (byte > 1) Fail("bool value " + std::to_string(byte));
    value = byte == 1;
}

void BinaryReader::Get(std::int32_t& value) {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Little(4)));
}
void BinaryReader::Get(std::int64_t& value) { value = static_cast<std::int64_t>(Little(8)); }
void BinaryReader::Get(float& value) { value = engine::BitCast<float>(static_cast<std::uint32_t>(Little(4))); }
void BinaryReader::Get(double& value) { value = engine::BitCast<double>(Little(8)); }

void BinaryReader::Get(std::string& value) {
    std::uint32_t size = GetCount();
    // Next returns a view into the file's buffer; the copy lets the value outlive it.
    value = std::string(Next(size));
}

// The byte is not validated here. Field and list readers compare the tag with the one they expect,
// and a skipped field's tag has no effect.
Tag BinaryReader::GetTag() { return static_cast<Tag>(Little(1)); }

std::uint32_t BinaryReader::GetCount() {
    auto count = static_cast<std::uint32_t>(Little(4));
    // The count's own four bytes are already consumed: if 12 bytes were left before the call, a
    // count of 8 passes and 9 fails.
    if (count > bytes_.size() - position_) Fail("length " + std::to_string(count) + " runs past the end of the data");
    return count;
}

BinaryReader BinaryReader::Take(std::size_t size) {
    // Saved before Next moves position_, so that the nested reader reports offsets in the whole
    // file. If it starts at byte 40, a failure at its own byte 3 is reported as byte 43.
    std::size_t start = position_;
    return BinaryReader(Next(size), file_, offset_ + start);
}

// Applied to a field's payload as well as to the whole file, so a payload longer than its value
// needs is an error.
void BinaryReader::ExpectEnd() const {
    if (position_ != bytes_.size()) Fail(std::to_string(bytes_.size() - position_) + " bytes left over");
}

void BinaryReader::Fail(const std::string& problem) const {
    throw SerializationError(file_, "byte " + std::to_string(offset_ + position_) + ": " + problem);
}

// ---- XML -------------------------------------------------------------------------------------

XmlWriter::XmlWriter() : text_("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") {}

void XmlWriter::Indent() { text_.append(static_cast<std::size_t>(2 * depth_), ' '); }

void XmlWriter::Open(std::string_view name) {
    Indent();
    text_.append("<").append(name).append(">\n");
    ++depth_;
}

void XmlWriter::Close(std::string_view name) {
    // Lowered before indenting, so the end tag lines up with its start tag. Each Open needs a
    // matching Close.
    --depth_;
    Indent();
    text_.append("</").append(name).append(">\n");
}

// Start tag, text and end tag share a line because the reader keeps white space inside a leaf as
// part of its value. The text must already be escaped.
void XmlWriter::Element(std::string_view name, std::string_view escapedText) {
    Indent();
    text_.append("<").append(name).append(">").append(escapedText).append("</").append(name).append(">\n");
}

void XmlWriter::Leaf(std::string_view name, bool value) { Element(name, value ? "true" : "false"); }
void XmlWriter::Leaf(std::string_view name, std::int32_t value) { Element(name, std::to_string(value)); }
void XmlWriter::Leaf(std::string_view name, std::int64_t value) { Element(name, std::to_string(value)); }
void XmlWriter::Leaf(std::string_view name, float value) { Element(name, FormatNumber(value)); }
void XmlWriter::Leaf(std::string_view name, double value) { Element(name, FormatNumber(value)); }
// Strings are the one leaf kind that can contain markup, so the other overloads skip Escape.
void XmlWriter::Leaf(std::string_view name, std::string_view value) { Element(name, Escape(value)); }

XmlReader::XmlReader(std::string_view text, std::string_view file) : text_(text), file_(file) {}

void XmlReader::ReadDeclaration() {
    if (!text_.starts_with("<?xml")) Fail("not an XML save file");
    std::size_t end = text_.find("?>");
    if (end == std::string_view::npos) Fail("unfinished XML declaration");
    // The declaration's version and encoding are skipped without being looked at.
    position_ = end + 2;
}

void XmlReader::SkipSpace() {
    while (position_ < text_.size() && IsSpace(text_[position_])) ++position_;
}

std::string XmlReader::StartTag() {
    SkipSpace();
    if (position_ >= text_.size()) Fail("the file ends early");
    if (text_[position_] != '<') Fail("expected an element");
    std::size_t start = ++position_;
    while (position_ < text_.size() && IsNameChar(text_[position_])) ++position_;
    // Also catches an end tag found where an element should start, since '/' is not a name
    // character.
    if (position_ == start) Fail("expected an element name");
    // Attributes and the short form "<a/>" are refused here too.
    if (position_ >= text_.size() || text_[position_] != '>') Fail("expected '>' after the element name");
    std::string name(text_.substr(start, position_ - start));
    ++position_;
    return name;
}

bool XmlReader::AtEndTag() {
    SkipSpace();
    // At the end of the text this is an empty view, so the answer is false and the caller's next
    // StartTag reports the early end.
    return text_.substr(position_, 2) == "</";
}

void XmlReader::EndTag(std::string_view name) {
    std::string expected = "</" + std::string(name) + ">";
    // No white space is skipped first: after a leaf, Text has already stopped at the '<', and
    // elsewhere AtEndTag has done the skipping.
    if (text_.substr(position_, expected.size()) != expected) Fail("expected " + expected);
    position_ += expected.size();
}

void XmlReader::SkipElement(std::string_view name) {
    // Holds the names still waiting for an end tag. Using a list instead of recursion keeps deeply
    // nested input off the call stack. For "<a><b>1</b></a>" with <a> already read, b is pushed,
    // then b and a are popped.
    std::vector<std::string> open{std::string(name)};
    while (!open.empty()) {
        // The text is discarded but still decoded, so a bad character reference fails even inside
        // a skipped element.
        Text();
        if (AtEndTag()) {
            EndTag(open.back());
            open.pop_back();
        } else {
            open.push_back(StartTag());
        }
    }
}

std::string XmlReader::Text() {
    std::string text;
    while (true) {
        if (position_ >= text_.size()) Fail("the file ends early");
        char c = text_[position_];
        // The '<' is left unread for EndTag or StartTag.
        if (c == '<') return text;
        if (c != '&') {
            text += c;
            ++position_;
            continue;
        }
        std::size_t end = text_.find(';', position_);
        std::optional<char> decoded;
        // The limit keeps a stray '&' from pairing with a ';' far off in later text. The longest
        // references Escape writes, such as "&quot;", have their ';' five characters after the
        // '&'.
        if (end != std::string_view::npos && end - position_ <= 8)
            decoded = DecodeReference(text_.substr(position_ + 1, end - position_ - 1));
        if (!decoded) Fail("unknown character reference");
        text += *decoded;
        position_ = end + 1;
    }
}

// This template can stay out of the header because its callers, the Value overloads below, are in
// the same source file.
template <class T>
void XmlReader::ParseNumber(T& value) {
    std::string text = Text();
    const char* end = text.data() + text.size();
    auto result = engine::TextToNumber(text.data(), end, value);
    // Parsing has to reach the end of the text, so a number with something after it, such as
    // "12x", is refused.
    if (text.empty() || result.ec != std::errc{} || result.ptr != end)
        Fail("\"" + text + "\" is not " + TagName(TagOf<T>()));
}

void XmlReader::Value(bool& value) {
    std::string text = Text();
    if (text != "true" && text != "false") Fail("\"" + text + "\" is not bool");
    value = text == "true";
}

void XmlReader::Value(std::int32_t& value) { ParseNumber(value); }
void XmlReader::Value(std::int64_t& value) { ParseNumber(value); }
void XmlReader::Value(float& value) { ParseNumber(value); }
void XmlReader::Value(double& value) { ParseNumber(value); }
void XmlReader::Value(std::string& value) { value = Text(); }

void XmlReader::ExpectEnd() {
    SkipSpace();
    if (position_ != text_.size()) Fail("unexpected content after the record");
}

void XmlReader::Fail(const std::string& problem) const {
    std::size_t scanned = std::min(position_, text_.size());
    auto line = 1 + std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(scanned), '\n');
    throw SerializationError(file_, "line " + std::to_string(line) + ": " + problem);
}

}  // namespace serialization

// ---- Serializer ------------------------------------------------------------------------------

namespace {
std::optional<std::string> persistentDataPath;
// Empties the cached path, so the next PersistentDataPath call asks Application again.
engine::StaticReset resetPersistentDataPath([] { persistentDataPath.reset(); });
}  // namespace

const std::string& Serializer::PersistentDataPath() {
    if (!persistentDataPath) persistentDataPath = engine::Application::PersistentDataPath().string() + "/";
    // The reference points into the cached value and ends with a reset, so callers should build
    // their path from it at once.
    return *persistentDataPath;
}

bool Serializer::UsesXml(SerializeType serializationType) {
    if (serializationType == SerializeType::Xml) return true;
    if (serializationType != SerializeType::Binary) engine::Log::Error("Serialization type is not found.");
    return false;
}

bool Serializer::FileExistsAtPath(const std::string& absolutePath) { return engine::files::Exists(absolutePath); }

void Serializer::WriteFile(const std::string& absolutePath, std::string_view contents) {
    std::filesystem::path file(absolutePath);
    // On a first start the data folder may not exist yet.
    if (file.has_parent_path()) engine::files::EnsurePrivateFolder(file.parent_path());
    engine::files::WriteAtomic(file, contents);
}

std::optional<std::string> Serializer::ReadFile(const std::string& absolutePath, bool logIfFileNotExists,
                                                bool missingIsError) {
    if (!FileExistsAtPath(absolutePath)) {
        if (logIfFileNotExists) {
            std::string line = "File at path : \"" + absolutePath + "\" does not exist.";
            if (missingIsError) engine::Log::Error(line);
            else engine::Log::Warning(line);
        }
        return std::nullopt;
    }
    std::optional<std::string> contents = engine::files::ReadAll(absolutePath);
    // An existing file that cannot be read must not look like a missing one: the caller would get
    // a default record and could later save it over the player's data.
    if (!contents) throw SerializationError(absolutePath, "the file cannot be opened");
    return contents;
}

}  // namespace Velnora
