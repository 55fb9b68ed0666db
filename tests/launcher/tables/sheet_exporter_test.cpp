#include "common/digests.h"
#include "common/text_codec.h"
#include "launcher/tables/sheet_exporter.h"
#include "launcher/tables/table_maps.h"
#include "launcher/tables/xls_sheet.h"
#include "tests/fixtures/file_util.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace launchsmith;

// A sheet whose rows fill many stretches of the exporter's helper thread: every row arrives once,
// in order, and the digest and the GBK form cover the whole document.
TEST(SheetExporter, LargeSheetKeepsEveryRowInOrder)
{
    constexpr int kRows = 2000;
    const fs::path folder = fixtures::FreshTempDir("sheet_exporter");
    const std::string command = std::string("/usr/bin/python3 '") + SUITE_SOURCE_DIR +
                                "/tests/fixtures/make_table_workbooks.py' --model-info " + std::to_string(kRows) +
                                " '" + folder.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const TTableMap& map = *FindTableMap("cfg_model_info");
    TXlsSheet sheet;
    ASSERT_TRUE(sheet.Open(folder / map.sFileName));
    const TSheetDocument document = ExportSheet(map, sheet);
    sheet.Close();
    fs::remove_all(folder);

    ASSERT_GT(document.sDocument.size(), 1000000u) << "more than a few stretches";
    EXPECT_EQ(document.sGbk, common::Utf8ToGbk(document.sDocument));
    EXPECT_TRUE(document.LossyRows.empty());
    const auto json = nlohmann::ordered_json::parse(document.sDocument);
    EXPECT_EQ(json.at("LableName"), "cfg_model_info");
    const std::string value = json.at("Value").dump();
    EXPECT_EQ(json.at("Ver"), common::MD5DigestToHex(common::MD5OfString(value)));
    EXPECT_EQ(document.sDocument.substr(document.sDocument.size() - value.size() - 1), value + "}");
    const auto& rows = json.at("Value");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows));
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(rows[i].at("index"), i + 1) << i;
        ASSERT_EQ(rows[i].at("solePC_appr"), "模型" + std::to_string(i)) << i;
    }
}
