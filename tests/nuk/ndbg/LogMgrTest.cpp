#include "nuk/ndbg/LogMgr.h"
#include "nuk/sys/SysTexts.h"

#include "nuk/ndbg/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using nuk::ndbg::LogMgr;

// Restores the default mode whatever the test switched to.
class LogMgrTest : public ::testing::Test
{
protected:
    void TearDown() override { LogMgr::use_file(); }
};

TEST_F(LogMgrTest, StdoutLineHasEveryColumnTabSeparated)
{
    LogMgr::use_stdout();
    testing::internal::CaptureStdout();
    LogMgr::log(nuk::ndbg::LogLevel_ERROR, "x", "s", "", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "main\tERROR\tx\ts\t\t7\t\n");
}

TEST_F(LogMgrTest, CallbackReceivesTheRecordAndItsResult)
{
    nuk_test::LogCapture capture("ctx");
    EXPECT_EQ(LogMgr::log_no_flush(nuk::ndbg::LogLevel_INFO, "hello", "src", "fnc", 12), 0);
    const auto lines = capture.get_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]._context, "ctx");
    EXPECT_EQ(lines[0]._level, nuk::ndbg::LogLevel_INFO);
    EXPECT_EQ(lines[0]._txt, "hello");
    EXPECT_EQ(lines[0]._src, "src");
    EXPECT_EQ(lines[0]._fnc, "fnc");
    EXPECT_EQ(lines[0]._line, 12);
    EXPECT_TRUE(lines[0]._no_flush_flag);
}

} // namespace
