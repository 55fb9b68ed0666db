#pragma once
// Window tests against a local update server that serves the sample site, each with a fresh
// program folder: the set-up of the tests that follow the operator's clicks to the server and back.
#include "launcher/skin_editor/ui/default_skin_file.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/update_site_writer.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/ui/app_windows.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport {

class SampleSiteWindows : public ::testing::Test {
protected:
    // The site and the program folder, named after the test suite.
    void StartSite(const std::string& name)
    {
        site_ = fixtures::FreshTempDir(name + "_site");
        fixtures::WriteSampleUpdateSite(site_, server_.Url(""));
        server_.ServeFolder(site_);
        dir_ = fixtures::FreshTempDir(name);
    }
    // LaunchSmith's window on the program folder, shown; it writes its default skin as the program does.
    std::unique_ptr<PcWindow> ShowPc(bool offline, const launchsmith::THttpTimeouts& timeouts = {})
    {
        auto window = std::make_unique<PcWindow>(
            dir_, nullptr, offline,
            [](const std::filesystem::path& p) { return launchsmith::skin::WriteDefaultSkinIfMissing(p); }, timeouts);
        window->form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window->form));
        return window;
    }

    FakeUpdateServer server_;
    std::filesystem::path site_, dir_;
};

} // namespace testsupport
