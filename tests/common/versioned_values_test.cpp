/*
 * Drives the process-wide store of versioned values, which keeps one JSON entry per name, through
 * StoreVersionedValue and EncodeLinesFile. The tests check the entries' members, their
 * case-insensitive names and the lines the store keeps. EncodeLinesFile reads a text file, decodes
 * it by its byte-order mark or else by the given encoding, and stores each line in six-bit form
 * followed by "/". The fixture clears the shared store before and after each test, so no entry
 * leaks from one test into another.
 */
#include "common/text6bit.h"
#include "common/text_codec.h"
#include "common/versioned_values.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <thread>

using namespace common;
namespace fs = std::filesystem;

namespace {

class VersionedValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fixtures::FreshTempDir("versioned");
        GVersionedValues().Clear();
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        GVersionedValues().Clear();
    }
    fs::path Write(const std::string& name, const std::string& bytes)
    {
        fixtures::WriteBytes(dir_ / name, bytes);
        return dir_ / name;
    }
    nlohmann::ordered_json Stored(const std::string& name)
    {
        const auto v = GVersionedValues().Value(name);
        EXPECT_TRUE(v.has_value()) << name;
        // A missing entry fails the expectation above and then parses as JSON null, so the test
        // goes on instead of throwing.
        return nlohmann::ordered_json::parse(v.value_or("null"));
    }
    fs::path dir_;
};

} // namespace

TEST_F(VersionedValues, EntryMembersInOrder)
{
    StoreVersionedValue("Item", "abc");
    EXPECT_EQ(GVersionedValues().Value("Item").value(),
              R"({"LableName":"Item","Ver":"900150983cd24fb0d6963f7d28e17f72","Value":"abc","Encode":"/"})");
    StoreVersionedValue("item", "xyz"); // same name, other case: replaced
    EXPECT_EQ(GVersionedValues().Count(), 1u);
    EXPECT_EQ(Stored("ITEM")["Value"], "xyz");
    StoreVersionedValue("Other", "");
    ASSERT_EQ(GVersionedValues().Lines().size(), 2u);
    // Each stored line starts with its name and "=", in the order the names were first stored.
    EXPECT_EQ(GVersionedValues().Lines()[1].substr(0, 6), "Other=");
}

TEST_F(VersionedValues, LinesFileJoinsEncodedLines)
{
    EXPECT_TRUE(EncodeLinesFile("two", Write("two.txt", "a\r\nb\r\n"), TextEncoding::Gbk));
    // CRLF counts as a single break, and every line, the last included, ends with "/".
    EXPECT_EQ(Stored("two")["Value"], EncodeText6Bit("a") + "/" + EncodeText6Bit("b") + "/");
    // LF, CR and a last line without a break; empty lines are kept.
    EncodeLinesFile("mixed", Write("mixed.txt", "a\nb\r\rc"), TextEncoding::Gbk);
    EXPECT_EQ(Stored("mixed")["Value"],
              EncodeText6Bit("a") + "/" + EncodeText6Bit("b") + "/" + "/" + EncodeText6Bit("c") + "/");
}

TEST_F(VersionedValues, MissingFileStoresEmptyValue)
{
    // A missing file is not a failure: the entry is stored with an empty value.
    EXPECT_TRUE(EncodeLinesFile("none", dir_ / "missing.txt", TextEncoding::Gbk));
    const auto j = Stored("none");
    EXPECT_EQ(j["Value"], "");
    EXPECT_EQ(j["Ver"], "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(j["LableName"], "none");
}

TEST_F(VersionedValues, EncodingsAreHonoured)
{
    EncodeLinesFile("gbk", Write("gbk.txt", Utf8ToGbk("药品\r\n")), TextEncoding::Gbk);
    EXPECT_EQ(Stored("gbk")["Value"], EncodeText6Bit("药品") + "/");
    // UTF-8 text is encoded as it is, also characters that GBK cannot hold.
    EncodeLinesFile("utf8", Write("utf8.txt", "敏感词\n😀\n"), TextEncoding::Utf8Bom);
    EXPECT_EQ(Stored("utf8")["Value"], EncodeText6Bit("敏感词") + "/" + EncodeText6Bit("😀") + "/");
    // A byte-order mark wins over the given encoding.
    EncodeLinesFile("bom", Write("bom.txt", "\xEF\xBB\xBFx\r\n"), TextEncoding::Gbk);
    EXPECT_EQ(Stored("bom")["Value"], EncodeText6Bit("x") + "/");
    // A UTF-16 little-endian mark comes first here, then y and a newline, each two bytes wide.
    EncodeLinesFile("u16", Write("u16.txt", std::string("\xFF\xFEy\0\n\0", 6)), TextEncoding::Gbk);
    EXPECT_EQ(Stored("u16")["Value"], EncodeText6Bit("y") + "/");
}

TEST_F(VersionedValues, ConcurrentStoresKeepEveryEntry)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                StoreVersionedValue("k" + std::to_string(t) + "_" + std::to_string(i), "v");
        });
    for (auto& th : threads)
        th.join();
    // Four threads store 50 distinct names each, so 4 * 50 = 200, and any lost entry would lower
    // the count.
    EXPECT_EQ(GVersionedValues().Count(), 200u);
}
