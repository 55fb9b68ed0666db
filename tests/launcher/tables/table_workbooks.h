#pragma once
// The table-tool tests' workbooks: real .xls files written once per test program by
// tests/fixtures/make_table_workbooks.py (Debian's python3-xlwt), shared read-only by the tests.
#include <filesystem>

namespace tables_test {

// The folder holding the eighteen workbooks (cases in its subfolders); generated on first use.
const std::filesystem::path& TableWorkbooks();

} // namespace tables_test
