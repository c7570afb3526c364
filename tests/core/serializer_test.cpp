/*
 * Sends records through the serializer in its Binary and Xml forms and checks what it does with
 * missing, damaged and foreign files. A record takes part through a TYPE_NAME and a VisitFields
 * template that passes each field's name and a reference to it to a visitor. Several small records
 * share one TYPE_NAME to stand for versions of the same save. The fixture points the persistent
 * data path at a new temporary folder, and tests built on SerializerForm run once for each form.
 */
#include "core/serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "core/serializer_records.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using Velnora::SerializationError;
using Velnora::Serializer;
using Type = Velnora::Serializer::SerializeType;
using ::testing::HasSubstr;
using namespace std::string_literals;

namespace {

// A record in two versions: the later one dropped `note` and added `level` and `extras`.
struct SaveV1 {
    // Loading compares this name with the one in the file, so the versions must share it to be
    // able to read each other's files.
    static constexpr const char* TYPE_NAME = "Save";
    std::int32_t coins = 0;
    std::string note = "v1 default";
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("coins", coins);
        v("note", note);
    }
};

struct SaveV2 {
    static constexpr const char* TYPE_NAME = "Save";
    std::int32_t coins = 0;
    // Defaults that are neither zero nor empty, so a test can tell a field left at its initialiser
    // from one that was cleared.
    std::int32_t level = 99;
    std::vector<Part> extras{{"kept", 1, {}}};
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("coins", coins);
        v("level", level);
        v("extras", extras);
    }
};

// Same type name as SaveV1, but `note` changed kind.
struct SaveNoteAsInt {
    static constexpr const char* TYPE_NAME = "Save";
    std::int32_t note = 0;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("note", note);
    }
};

// A holder whose nested record changed type under the same field name.
struct Other {
    static constexpr const char* TYPE_NAME = "Other";
    // Same name and kind as the first field of Part, so the fields alone would not give the
    // mismatch away. Only the nested type name does.
    std::string label;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("label", label);
    }
};
struct Holder {
    static constexpr const char* TYPE_NAME = "Holder";
    Part part;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("part", part);
    }
};
struct WrongHolder {
    // The outer name matches Holder, so that check passes and loading gets as far as the nested
    // record.
    static constexpr const char* TYPE_NAME = "Holder";
    Other part;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("part", part);
    }
};

class SerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "serializer-test-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, which is why the path is
        // kept in a modifiable string.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        engine::Application::SetPersistentDataPath(folder);
        // Must follow the new path: the serializer keeps the path it once computed, and the reset
        // makes it compute it again from the folder just set.
        engine::Statics::ResetAll();
        engine::Log::Clear();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        engine::Statics::ResetAll();
    }

    std::string PathOf(const std::string& fileName) const { return (folder / fileName).string(); }

    void WriteRaw(const std::string& fileName, std::string_view bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the caller reads it.
        std::ofstream(folder / fileName, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Throws if the file cannot be read, so a missing file fails the test instead of passing as
    // empty contents.
    std::string ReadRaw(const std::string& fileName) const { return engine::files::ReadAll(folder / fileName).value(); }

    std::filesystem::path folder;
};

class SerializerForm : public SerializerTest, public ::testing::WithParamInterface<Type> {};

// The generator names the runs after their form, so a failure shows Xml or Binary instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Serializer, SerializerForm, ::testing::Values(Type::Binary, Type::Xml),
                         [](const auto& test) { return test.param == Type::Xml ? "Xml" : "Binary"; });

}  // namespace

TEST_F(SerializerTest, PersistentDataPathIsComputedOnceUntilANewEngine) {
    EXPECT_EQ(Serializer::PersistentDataPath(), folder.string() + "/");
    std::filesystem::path other = folder / "other";
    engine::Application::SetPersistentDataPath(other);
    // The data path has changed but the serializer still gives the old one. Creating an Engine
    // below drops the kept value and takes the folder from its config.
    EXPECT_EQ(Serializer::PersistentDataPath(), folder.string() + "/");

    engine::EngineConfig config;
    config.dataFolder = other;
    engine::Engine engine(config);
    EXPECT_EQ(Serializer::PersistentDataPath(), other.string() + "/");
}

TEST_P(SerializerForm, RoundTripKeepsEveryFieldAndReplacesTheFile) {
    Everything first = Filled();
    // Saves a default record first, so the second save has a file to replace and the result must
    // be the later record.
    Serializer::SerializeToPDP(Everything{}, "save.dat", GetParam());
    Serializer::SerializeToPDP(first, "save.dat", GetParam());

    EXPECT_EQ(Serializer::DeserializeFromPDP<Everything>("save.dat", GetParam()), first);
    EXPECT_TRUE(Serializer::FileExistsAtPath(PathOf("save.dat")));
    // Counts the entries of the folder: after two saves under one name only that file may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{}), 1)
        << "no temporary file is left";
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_P(SerializerForm, NotANumberSurvives) {
    Everything e;
    e.single = std::numeric_limits<float>::quiet_NaN();
    e.precises = {-std::numeric_limits<double>::quiet_NaN()};
    Serializer::SerializeToPDP(e, "nan.dat", GetParam());
    Everything back = Serializer::DeserializeFromPDP<Everything>("nan.dat", GetParam());
    // NaN is not equal to itself, so comparing whole records would fail even after a correct round
    // trip. The sign is not checked.
    EXPECT_TRUE(std::isnan(back.single));
    ASSERT_EQ(back.precises.size(), 1u);
    EXPECT_TRUE(std::isnan(back.precises[0]));
}

TEST_F(SerializerTest, SavingCreatesAMissingDataFolder) {
    engine::Application::SetPersistentDataPath(folder / "fresh" / "data");
    engine::Statics::ResetAll();
    // Two levels are missing, fresh and data, and both must be created. No form is given, so this
    // also goes through the default, Binary.
    Serializer::SerializeToPDP(Filled(), "StoreData.dat");
    EXPECT_EQ(Serializer::DeserializeFromPDP<Everything>("StoreData.dat"), Filled());
}

TEST_F(SerializerTest, BinaryFileNamesTheTypeAndEachField) {
    Serializer::SerializeToPDP(SaveV1{}, "save.dat");
    std::string bytes = ReadRaw("save.dat");
    // Fields are matched by name when loading, so the names must be in the file along with the
    // values.
    for (const char* name : {"Save", "coins", "note"}) EXPECT_THAT(bytes, HasSubstr(name));
}

TEST_F(SerializerTest, XmlDocumentHasOneElementPerFieldWithEscapedText) {
    // SPECIALS already contains "&amp;", which has to be written as "&amp;amp;" to read back
    // unchanged. Apostrophes stay as they are, the control character becomes a numeric reference,
    // and list items are named after their type.
    Part part{SPECIALS, -2, {"\x01", ""}};
    Serializer::SerializeToPDP(part, "part.xml", Type::Xml);
    EXPECT_EQ(ReadRaw("part.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Part>\n"
              "  <label>a &amp; b &lt; c &gt; d &quot;q&quot; 'apos' ]]&gt; &amp;amp;</label>\n"
              "  <count>-2</count>\n"
              "  <tags>\n"
              "    <string>&#x1;</string>\n"
              "    <string></string>\n"
              "  </tags>\n"
              "</Part>\n");
}

TEST_P(SerializerForm, MissingFileGivesAFreshRecordAndTheLogLine) {
    ExpectErrorLines("does not exist.");
    // The two forms report a missing file at different levels, Error for Xml and Warning for
    // Binary, with the same text.
    const engine::LogLevel level = GetParam() == Type::Xml ? engine::LogLevel::Error : engine::LogLevel::Warning;
    Everything fresh = Serializer::DeserializeFromPDP<Everything>("missing.dat", GetParam());
    EXPECT_EQ(fresh, Everything{});
    auto lines = engine::Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, level);
    EXPECT_EQ(lines[0].text, "File at path : \"" + folder.string() + "/missing.dat\" does not exist.");

    engine::Log::Clear();
    // The last argument turns the log line off. The result is still a record with its
    // initialisers.
    EXPECT_EQ(Serializer::DeserializeFromPDP<Everything>("missing.dat", GetParam(), "", false), Everything{});
    EXPECT_TRUE(engine::Log::Lines().empty());
    EXPECT_FALSE(Serializer::FileExistsAtPath(PathOf("missing.dat")));
}

TEST_F(SerializerTest, UnknownTypeValueIsLoggedAndUsesBinary) {
    ExpectErrorLines("Serialization type is not found.");
    // A value outside the two enumerators, such as a bad cast could give.
    const auto unknown = static_cast<Type>(2);
    Serializer::SerializeToPDP(Filled(), "save.dat", unknown);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(engine::Log::Lines()[0].text, "Serialization type is not found.");
    // Reads the file explicitly as Binary, which proves the form it was saved in. Loading with the
    // same unknown value would not show that.
    EXPECT_EQ(Serializer::BinaryDeserializeFromPath<Everything>(PathOf("save.dat"), true), Filled());

    engine::Log::Clear();
    EXPECT_EQ(Serializer::DeserializeFromPDP<Everything>("save.dat", unknown), Filled());
    EXPECT_EQ(engine::Log::Count("Serialization type is not found."), 1);

    engine::Log::Clear();
    Serializer::DeserializeFromPDP<Everything>("missing.dat", unknown);
    auto lines = engine::Log::Lines();
    // The first line is about the unknown type, the second about the missing file.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning) << "a missing file is reported as Binary reports it";
}

TEST_P(SerializerForm, EveryTruncationThrowsNamingTheFile) {
    Serializer::SerializeToPDP(Filled(), "save.dat", GetParam());
    const std::string whole = ReadRaw("save.dat");
    // The XML form still reads without the line break after its last element.
    const std::size_t shortest = GetParam() == Type::Xml ? whole.rfind('>') + 1 : whole.size();
    // Starts with the empty file and stops one byte short of the shortest readable length. For
    // Binary that is the whole file, so even the loss of its last byte must be noticed.
    for (std::size_t length = 0; length < shortest; ++length) {
        WriteRaw("save.dat", std::string_view(whole).substr(0, length));
        try {
            Serializer::DeserializeFromPDP<Everything>("save.dat", GetParam());
            ADD_FAILURE() << "a file cut to " << length << " bytes was read";
        } catch (const SerializationError& error) {
            EXPECT_THAT(error.what(), HasSubstr(PathOf("save.dat")));
        }
    }
}

// Any byte of a stored file overwritten: the reader either decodes something or throws
// SerializationError, and never reads out of bounds or allocates without bound (ASan checks both).
TEST_F(SerializerTest, OverwrittenBytesNeverBreakTheBinaryReader) {
    Serializer::SerializeToPDP(Filled(), "save.dat");
    const std::string whole = ReadRaw("save.dat");
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Zero, all bits set and a flipped top bit turn lengths and counts into zero or very large
        // values, the cases most likely to lead a reader astray.
        for (char replacement : {'\x00', '\xff', static_cast<char>(whole[at] ^ 0x80)}) {
            std::string damaged = whole;
            damaged[at] = replacement;
            WriteRaw("save.dat", damaged);
            // Either outcome is fine, so the result is ignored. Any other exception is not caught
            // and fails the test.
            try {
                Serializer::DeserializeFromPDP<Everything>("save.dat");
            } catch (const SerializationError&) {
            }
        }
    }
}

TEST_F(SerializerTest, GarbageThrows) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string noise(300, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    struct Case {
        Type form;
        std::string contents;
    };
    // The strings with escaped bytes are given their lengths, 5 and 9, so the contents are exactly
    // the bytes listed. Most Xml cases begin with a proper declaration so that they fail for their
    // own reason: 2147483648 is one more than an int32 holds, int64 is the wrong item name in an
    // int32 list, and the crossed tags sit inside an unknown field, which must be well formed even
    // though it is skipped.
    const Case cases[] = {
        {Type::Binary, "hello"},
        {Type::Binary, noise},
        {Type::Binary, std::string("VLSR\x02", 5)},                  // unknown version
        {Type::Binary, std::string("VLSR\x01\xff\xff\xff\xff", 9)},  // huge type name
        {Type::Binary, xml + "<Everything>\n</Everything>\n"},
        {Type::Xml, ""},
        {Type::Xml, noise},
        {Type::Xml, "<Everything>\n</Everything>\n"},                                     // no declaration
        {Type::Xml, xml + "<Everything>\n  <small>twelve</small>\n</Everything>\n"},      // not a number
        {Type::Xml, xml + "<Everything>\n  <flag>yes</flag>\n</Everything>\n"},           // not a bool
        {Type::Xml, xml + "<Everything>\n  <small>2147483648</small>\n</Everything>\n"},  // out of range
        {Type::Xml, xml + "<Everything>\n  <text>&bogus;</text>\n</Everything>\n"},
        {Type::Xml, xml + "<Everything>\n  <smalls>\n    <int64>1</int64>\n  </smalls>\n</Everything>\n"},
        {Type::Xml, xml + "<Everything>\n  <unknown>\n    <a></b>\n  </unknown>\n</Everything>\n"},
        {Type::Xml, xml + "<Everything>\n</Everything>\n<Everything>\n</Everything>\n"},
    };
    for (const Case& c : cases) {
        WriteRaw("save.dat", c.contents);
        EXPECT_THROW(Serializer::DeserializeFromPDP<Everything>("save.dat", c.form), SerializationError) << c.contents;
    }
}

TEST_P(SerializerForm, AnotherRecordTypeOrFieldKindThrows) {
    Serializer::SerializeToPDP(Part{}, "part.dat", GetParam());
    try {
        Serializer::DeserializeFromPDP<Everything>("part.dat", GetParam());
        ADD_FAILURE() << "a Part was read as Everything";
    } catch (const SerializationError& error) {
        // The message must name both types, the one asked for and the one in the file.
        EXPECT_THAT(error.what(), HasSubstr("Everything"));
        EXPECT_THAT(error.what(), HasSubstr("Part"));
    }

    Serializer::SerializeToPDP(SaveV1{}, "save.dat", GetParam());
    // The type name matches here, so the field has to give the error. Xml does not record a
    // field's kind, so there it relies on "v1 default" not being a number.
    EXPECT_THROW(Serializer::DeserializeFromPDP<SaveNoteAsInt>("save.dat", GetParam()), SerializationError);
}

TEST_F(SerializerTest, BinaryChecksTheTypeOfNestedRecords) {
    Serializer::SerializeToPDP(WrongHolder{}, "holder.dat");
    EXPECT_THROW(Serializer::DeserializeFromPDP<Holder>("holder.dat"), SerializationError);
}

TEST_P(SerializerForm, UnknownFieldsAreSkippedAndMissingOnesKeepTheirInitialiser) {
    SaveV1 old;
    old.coins = 120;
    old.note = "bought";
    Serializer::SerializeToPDP(old, "save.dat", GetParam());
    SaveV2 newer = Serializer::DeserializeFromPDP<SaveV2>("save.dat", GetParam());
    EXPECT_EQ(newer.coins, 120);
    // The file has no level or extras, so both keep their initialisers, while the stored note has
    // no field here and is passed over.
    EXPECT_EQ(newer.level, 99);
    EXPECT_EQ(newer.extras, (std::vector<Part>{{"kept", 1, {}}}));

    newer.coins = 5;
    // To SaveV1 this whole list is one unknown field. It holds records that hold lists themselves,
    // and the reader must skip all of it to stay in step.
    newer.extras = {{"x", 2, {"deep", "list"}}, {}};
    Serializer::SerializeToPDP(newer, "save.dat", GetParam());
    SaveV1 older = Serializer::DeserializeFromPDP<SaveV1>("save.dat", GetParam());
    EXPECT_EQ(older.coins, 5);
    // Not "bought": SaveV2 never wrote the note, so the older record falls back to its own
    // initialiser.
    EXPECT_EQ(older.note, "v1 default");
    EXPECT_TRUE(engine::Log::Lines().empty());
}

// A record that knows every field its files can hold takes an unknown one for damage.
struct StrictSave {
    static constexpr const char* TYPE_NAME = "Save";
    // Reverses the default treatment: without this constant, as in SaveV1 and SaveV2, an unknown
    // field is skipped without an error.
    static constexpr bool KNOWS_EVERY_FIELD = true;
    std::int32_t coins = 0;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("coins", coins);
    }
};

TEST_P(SerializerForm, ARecordThatKnowsEveryFieldRejectsAnUnknownOne) {
    // The file holds coins, which StrictSave knows, and note, which it does not. The error must
    // name the latter.
    Serializer::SerializeToPDP(SaveV1{}, "save.dat", GetParam());
    try {
        Serializer::DeserializeFromPDP<StrictSave>("save.dat", GetParam());
        ADD_FAILURE() << "the unknown field was skipped";
    } catch (const SerializationError& error) {
        EXPECT_THAT(error.what(), HasSubstr("unknown field"));
        EXPECT_THAT(error.what(), HasSubstr("note"));
    }
    StrictSave saved;
    saved.coins = 12;
    Serializer::SerializeToPDP(saved, "save.dat", GetParam());
    EXPECT_EQ(Serializer::DeserializeFromPDP<StrictSave>("save.dat", GetParam()).coins, 12);
    // The strictness belongs to the record being read into, not to the file: SaveV1 accepts a file
    // that StrictSave wrote, although note is missing from it.
    EXPECT_EQ(Serializer::DeserializeFromPDP<SaveV1>("save.dat", GetParam()).coins, 12);
}
