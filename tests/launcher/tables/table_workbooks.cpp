#include "tests/launcher/tables/table_workbooks.h"

#include "tests/fixtures/file_util.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tables_test {

namespace {

// The folder goes when the test program ends.
struct TWorkbookFolder {
    std::filesystem::path path;
    ~TWorkbookFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::filesystem::path& TableWorkbooks()
{
    static const TWorkbookFolder folder {[] {
        const std::filesystem::path out = fixtures::FreshTempDir("table_workbooks");
        // The Debian package installs the writer for the system interpreter.
        const std::string command = std::string("/usr/bin/python3 '") + SUITE_SOURCE_DIR +
                                    "/tests/fixtures/make_table_workbooks.py' '" + out.string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("cannot write the test workbooks (is python3-xlwt installed?): " + command);
        return out;
    }()};
    return folder.path;
}

} // namespace tables_test
