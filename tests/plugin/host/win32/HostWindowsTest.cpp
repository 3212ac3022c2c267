// Under Wine a window needs a display, and so does the framework's hidden
// message window, without which no timer or asynchronous call of the
// plug-in ever arrives: without it, other tests fail far from the cause or
// pass without a window.

#include <gtest/gtest.h>

#include <windows.h>

TEST (HostWindows, AWindowCanBeMade)
{
	const HWND hwnd =
	    CreateWindowExW (0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);
	ASSERT_NE (hwnd, nullptr) << "no window: under Wine, run the Windows tests with a display (tools/test.sh does)";
	DestroyWindow (hwnd);
}
