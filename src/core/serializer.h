#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velnora {

// A record that Serializer can store. It names its type and lists its fields, in order:
//
//   struct StoreSaveData {
//       static constexpr const char* TYPE_NAME = "StoreSaveData";
//       std::vector<std::int32_t> unlockedProductsIds;
//       std::int32_t selectedCharacterSkinId = 0;
//       template <class Visitor>
//       void VisitFields(Visitor& v) {
//           v("unlockedProductsIds", unlockedProductsIds);
//           v("selectedCharacterSkinId", selectedCharacterSkinId);
//       }
//   };
//
// A field is a bool, std::int32_t, std::int64_t, float, double, std::string, another record or a
// std::vector of any of these. Reading starts from a default-constructed record, so a field the
// file does not hold keeps its initialiser and a record can gain fields in a later version (see
// KnowsEveryField for the fields of a file the record does not know).
template <class T>
concept SerializableRecord = std::default_initializable<T> && requires {
    { T::TYPE_NAME } -> std::convertible_to<const char*>;
};

// A record read back skips the fields of the file it does not know (a later version may have added
// them), unless it declares `static constexpr bool KNOWS_EVERY_FIELD = true;`: for such a record an
// unknown field is damage, and reading it throws SerializationError.
template <class T>
constexpr bool KnowsEveryField() {
    if constexpr (requires { T::KNOWS_EVERY_FIELD; }) return T::KNOWS_EVERY_FIELD;
    else return false;
}

// A stored record that cannot be read back: the file is damaged, truncated or holds another record.
class SerializationError : public std::runtime_error {
public:
    SerializationError(std::string_view file, const std::string& problem);
};

// The two encodings. Not for direct use: Serializer drives them through the records' VisitFields.
namespace serialization {

// Binary layout, every integer little-endian:
//   file    = "VLSR" version:u8 (= 1) record
//   record  = string (type name) u32 (field count) field...
//   field   = string (field name) tag:u8 u32 (payload size) payload
//   string  = u32 (byte count) bytes
//   payload, by tag: 1 bool: u8 0 or 1 | 2 int32: 4 bytes | 3 int64: 8 bytes |
//                    4 float: IEEE 754, 4 bytes | 5 double: IEEE 754, 8 bytes | 6 string |
//                    7 list: tag:u8 (kind of the items) u32 (count) payload... | 8 record
// A field carries its size, so a reader skips fields it does not know. Every length and count is
// checked against the bytes that are left before it is used, so a damaged file can make us neither
// read past its end nor allocate more than a small multiple of its size.
enum class Tag : std::uint8_t {
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    String = 6,
    List = 7,
    Record = 8
};

// "bool", "int32", ... : how messages name a kind, and the element name of a list item in XML.
std::string TagName(Tag tag);

template <class T>
inline constexpr bool IS_LIST = false;
template <class T>
inline constexpr bool IS_LIST<std::vector<T>> = true;

template <class T>
constexpr Tag TagOf() {
    if constexpr (std::is_same_v<T, bool>) return Tag::Bool;
    else if constexpr (std::is_same_v<T, std::int32_t>) return Tag::Int32;
    else if constexpr (std::is_same_v<T, std::int64_t>) return Tag::Int64;
    else if constexpr (std::is_same_v<T, float>) return Tag::Float;
    else if constexpr (std::is_same_v<T, double>) return Tag::Double;
    else if constexpr (std::is_same_v<T, std::string>) return Tag::String;
    else if constexpr (IS_LIST<T>) return Tag::List;
    else {
        static_assert(SerializableRecord<T>,
                      "a field is bool, int32, int64, float, double, std::string, a record or a std::vector of these");
        return Tag::Record;
    }
}

// Records have one non-const VisitFields; the writers only read through it.
template <class R, class Visitor>
void VisitRecord(const R& record, Visitor& visitor) {
    const_cast<R&>(record).VisitFields(visitor);
}

class BinaryWriter {
public:
    BinaryWriter();  // starts with the magic and the version
    void Put(bool value);
    void Put(std::int32_t value);
    void Put(std::int64_t value);
    void Put(float value);
    void Put(double value);
    void Put(std::string_view value);
    void PutTag(Tag tag);
    void PutCount(std::size_t count);
    // A field's name and tag, and room for its size, which EndField fills in.
    std::size_t BeginField(std::string_view name, Tag tag);
    void EndField(std::size_t sizeAt);
    std::size_t ReserveCount();
    void FillCount(std::size_t at, std::uint32_t count);
    const std::string& Bytes() const { return bytes_; }

private:
    void Little(std::uint64_t value, int byteCount);
    std::string bytes_;
};

// Reads a file's bytes; every failure throws a SerializationError naming the file and the offset.
// `file` must outlive the reader.
class BinaryReader {
public:
    BinaryReader(std::string_view bytes, std::string_view file, std::size_t offset = 0);
    void ReadHeader();
    void Get(bool& value);
    void Get(std::int32_t& value);
    void Get(std::int64_t& value);
    void Get(float& value);
    void Get(double& value);
    void Get(std::string& value);
    Tag GetTag();
    // A length or count: never more than the bytes that are left, since every item takes one at least.
    std::uint32_t GetCount();
    // The next `size` bytes as a reader of their own; this one moves past them.
    BinaryReader Take(std::size_t size);
    void ExpectEnd() const;
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    std::string_view Next(std::size_t count);
    std::uint64_t Little(int byteCount);
    std::string_view bytes_;
    std::string_view file_;
    std::size_t offset_;
    std::size_t position_ = 0;
};

// Writes an indented document: one element per field, named after it; list items are named after
// their kind ("int32", "string", ...) or, for records, after the record's type.
class XmlWriter {
public:
    XmlWriter();  // starts with the XML declaration
    void Open(std::string_view name);
    void Close(std::string_view name);
    void Leaf(std::string_view name, bool value);
    void Leaf(std::string_view name, std::int32_t value);
    void Leaf(std::string_view name, std::int64_t value);
    void Leaf(std::string_view name, float value);
    void Leaf(std::string_view name, double value);
    void Leaf(std::string_view name, std::string_view value);
    const std::string& Text() const { return text_; }

private:
    void Element(std::string_view name, std::string_view escapedText);
    void Indent();
    std::string text_;
    int depth_ = 0;
};

// Reads back exactly what XmlWriter writes: a declaration, then elements without attributes
// holding either text or child elements. Failures throw a SerializationError naming the file and
// the line. `file` must outlive the reader.
class XmlReader {
public:
    XmlReader(std::string_view text, std::string_view file);
    void ReadDeclaration();
    std::string StartTag();
    bool AtEndTag();  // skips the white space between elements
    void EndTag(std::string_view name);
    // The rest of an element whose start tag has been read, children included.
    void SkipElement(std::string_view name);
    // The text of the current element, up to its end tag.
    void Value(bool& value);
    void Value(std::int32_t& value);
    void Value(std::int64_t& value);
    void Value(float& value);
    void Value(double& value);
    void Value(std::string& value);
    void ExpectEnd();
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    std::string Text();
    template <class T>
    void ParseNumber(T& value);
    void SkipSpace();
    std::string_view text_;
    std::string_view file_;
    std::size_t position_ = 0;
};

template <class T>
void WriteBinary(BinaryWriter& writer, const T& value);

struct BinaryFieldWriter {
    BinaryWriter& writer;
    std::uint32_t count = 0;
    template <class T>
    void operator()(std::string_view name, const T& field) {
        std::size_t sizeAt = writer.BeginField(name, TagOf<T>());
        WriteBinary(writer, field);
        writer.EndField(sizeAt);
        ++count;
    }
};

template <class T>
void WriteBinary(BinaryWriter& writer, const T& value) {
    if constexpr (IS_LIST<T>) {
        using Item = typename T::value_type;
        writer.PutTag(TagOf<Item>());
        writer.PutCount(value.size());
        for (const auto& item : value) WriteBinary<Item>(writer, item);
    } else if constexpr (SerializableRecord<T>) {
        writer.Put(std::string_view(T::TYPE_NAME));
        std::size_t countAt = writer.ReserveCount();
        BinaryFieldWriter fields{writer};
        VisitRecord(value, fields);
        writer.FillCount(countAt, fields.count);
    } else {
        writer.Put(value);
    }
}

template <class T>
void ReadBinary(BinaryReader& reader, T& value);

// Decodes the one file field `name` into the record field of that name, if the record has one.
struct BinaryFieldReader {
    const std::string& name;
    Tag tag;
    BinaryReader& payload;
    bool found = false;
    template <class T>
    void operator()(std::string_view fieldName, T& field) {
        if (found || fieldName != name) return;
        found = true;
        if (tag != TagOf<T>())
            payload.Fail("field \"" + name + "\" holds " + TagName(tag) + ", expected " + TagName(TagOf<T>()));
        ReadBinary(payload, field);
        payload.ExpectEnd();
    }
};

template <class T>
void ReadBinary(BinaryReader& reader, T& value) {
    if constexpr (IS_LIST<T>) {
        using Item = typename T::value_type;
        if (Tag tag = reader.GetTag(); tag != TagOf<Item>())
            reader.Fail("list of " + TagName(tag) + ", expected a list of " + TagName(TagOf<Item>()));
        std::uint32_t count = reader.GetCount();
        value.clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            Item item{};
            ReadBinary(reader, item);
            value.push_back(std::move(item));
        }
    } else if constexpr (SerializableRecord<T>) {
        std::string type;
        reader.Get(type);
        if (type != T::TYPE_NAME)
            reader.Fail("expected a " + std::string(T::TYPE_NAME) + " record, found \"" + type + "\"");
        std::uint32_t count = reader.GetCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name;
            reader.Get(name);
            Tag tag = reader.GetTag();
            BinaryReader payload = reader.Take(reader.GetCount());
            BinaryFieldReader field{name, tag, payload};
            value.VisitFields(field);  // a field the record does not know is skipped
            if (!field.found && KnowsEveryField<T>()) reader.Fail("unknown field \"" + name + "\"");
        }
    } else {
        reader.Get(value);
    }
}

template <class T>
std::string XmlItemName() {
    if constexpr (SerializableRecord<T>) return T::TYPE_NAME;
    else return TagName(TagOf<T>());
}

template <class T>
void WriteXml(XmlWriter& writer, std::string_view name, const T& value);

struct XmlFieldWriter {
    XmlWriter& writer;
    template <class T>
    void operator()(std::string_view name, const T& field) {
        WriteXml(writer, name, field);
    }
};

template <class T>
void WriteXml(XmlWriter& writer, std::string_view name, const T& value) {
    if constexpr (IS_LIST<T>) {
        using Item = typename T::value_type;
        writer.Open(name);
        for (const auto& item : value) WriteXml<Item>(writer, XmlItemName<Item>(), item);
        writer.Close(name);
    } else if constexpr (SerializableRecord<T>) {
        writer.Open(name);
        XmlFieldWriter fields{writer};
        VisitRecord(value, fields);
        writer.Close(name);
    } else {
        static_assert(TagOf<T>() < Tag::List);  // rejects field types we cannot store
        writer.Leaf(name, value);
    }
}

template <class T>
void ReadXml(XmlReader& reader, std::string_view name, T& value);

// Decodes the element `name`, whose start tag has been read, into the record field of that name.
struct XmlFieldReader {
    XmlReader& reader;
    const std::string& name;
    bool found = false;
    template <class T>
    void operator()(std::string_view fieldName, T& field) {
        if (found || fieldName != name) return;
        found = true;
        ReadXml(reader, name, field);
    }
};

// Reads the content and the end tag of the element `name`, whose start tag has been read.
template <class T>
void ReadXml(XmlReader& reader, std::string_view name, T& value) {
    if constexpr (IS_LIST<T>) {
        using Item = typename T::value_type;
        const std::string itemName = XmlItemName<Item>();
        value.clear();
        while (!reader.AtEndTag()) {
            if (std::string tag = reader.StartTag(); tag != itemName)
                reader.Fail("<" + tag + "> in a list of " + itemName);
            Item item{};
            ReadXml(reader, itemName, item);
            value.push_back(std::move(item));
        }
    } else if constexpr (SerializableRecord<T>) {
        while (!reader.AtEndTag()) {
            std::string tag = reader.StartTag();
            XmlFieldReader field{reader, tag};
            value.VisitFields(field);
            if (!field.found && KnowsEveryField<T>()) reader.Fail("unknown field <" + tag + ">");
            if (!field.found) reader.SkipElement(tag);  // a field the record does not know
        }
    } else {
        reader.Value(value);
    }
    reader.EndTag(name);
}

}  // namespace serialization

// Writes one record to a file under the player's data folder and reads it back.
class Serializer {
public:
    enum class SerializeType : std::int32_t { Binary = 0, Xml = 1 };

    // The persistent data folder followed by "/", computed when first used (again after a new Engine).
    // File names given to the *PDP operations are relative to it.
    static const std::string& PersistentDataPath();

    // `secureKey` is accepted for callers that pass one; records are stored as they are.
    template <SerializableRecord T>
    static void SerializeToPDP(const T& record, const std::string& fileName,
                               SerializeType serializationType = SerializeType::Binary,
                               [[maybe_unused]] const std::string& secureKey = "") {
        const std::string path = PersistentDataPath() + fileName;
        if (UsesXml(serializationType)) XmlSerializeToPath(record, path);
        else BinarySerializeToPath(record, path);
    }

    template <SerializableRecord T>
    static T DeserializeFromPDP(const std::string& fileName, SerializeType serializationType = SerializeType::Binary,
                                [[maybe_unused]] const std::string& secureKey = "", bool logIfFileNotExists = true) {
        const std::string path = PersistentDataPath() + fileName;
        if (UsesXml(serializationType)) return XmlDeserializeFromPath<T>(path, logIfFileNotExists);
        return BinaryDeserializeFromPath<T>(path, logIfFileNotExists);
    }

    // Writing replaces the file atomically: a crash while saving leaves the old file or the new one.
    template <SerializableRecord T>
    static void BinarySerializeToPath(const T& record, const std::string& absolutePath) {
        serialization::BinaryWriter writer;
        serialization::WriteBinary(writer, record);
        WriteFile(absolutePath, writer.Bytes());
    }

    // A missing file gives a fresh record (and a warning when asked); a file that cannot be decoded
    // throws SerializationError.
    template <SerializableRecord T>
    static T BinaryDeserializeFromPath(const std::string& absolutePath, bool logIfFileNotExists) {
        std::optional<std::string> bytes = ReadFile(absolutePath, logIfFileNotExists, false);
        T record{};
        if (!bytes) return record;
        serialization::BinaryReader reader(*bytes, absolutePath);
        reader.ReadHeader();
        serialization::ReadBinary(reader, record);
        reader.ExpectEnd();
        return record;
    }

    template <SerializableRecord T>
    static void XmlSerializeToPath(const T& record, const std::string& absolutePath) {
        serialization::XmlWriter writer;
        serialization::WriteXml(writer, T::TYPE_NAME, record);
        WriteFile(absolutePath, writer.Text());
    }

    // As BinaryDeserializeFromPath; a missing file is logged as an error.
    template <SerializableRecord T>
    static T XmlDeserializeFromPath(const std::string& absolutePath, bool logIfFileNotExists) {
        std::optional<std::string> text = ReadFile(absolutePath, logIfFileNotExists, true);
        T record{};
        if (!text) return record;
        serialization::XmlReader reader(*text, absolutePath);
        reader.ReadDeclaration();
        if (std::string root = reader.StartTag(); root != T::TYPE_NAME)
            reader.Fail("expected a " + std::string(T::TYPE_NAME) + " record, found <" + root + ">");
        serialization::ReadXml(reader, T::TYPE_NAME, record);
        reader.ExpectEnd();
        return record;
    }

    static bool FileExistsAtPath(const std::string& absolutePath);

private:
    // Xml for Xml, Binary for anything else; a value that is neither is logged.
    static bool UsesXml(SerializeType serializationType);
    static void WriteFile(const std::string& absolutePath, std::string_view contents);
    // The file's contents, or nothing when it does not exist (logged when asked, as an error or a warning).
    static std::optional<std::string> ReadFile(const std::string& absolutePath, bool logIfFileNotExists,
                                               bool missingIsError);
};

}  // namespace Velnora
