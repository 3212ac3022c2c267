// The editor's idea of whether its window can be seen, where a host embeds
// it: Windows keeps a minimised window and the windows inside it visible.

#include "host/platform/WindowShown.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <windows.h>

TEST (HostWindows, AnEditorInAMinimisedHostWindowIsNotShown)
{
	const HWND host_hwnd = CreateWindowExW (0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
	                                        nullptr, GetModuleHandleW (nullptr), nullptr);
	ASSERT_NE (host_hwnd, nullptr);
	ShowWindow (host_hwnd, SW_SHOWNORMAL);
	{
		juce::Component editor;
		editor.setBounds (0, 0, 200, 100);
		editor.setVisible (true);
		editor.addToDesktop (0, host_hwnd);
		ASSERT_NE (editor.getPeer (), nullptr);
		EXPECT_TRUE (Platform::is_window_shown (editor));

		ShowWindow (host_hwnd, SW_MINIMIZE);
		ASSERT_NE (IsIconic (host_hwnd), FALSE);
		EXPECT_FALSE (Platform::is_window_shown (editor));

		ShowWindow (host_hwnd, SW_RESTORE);
		EXPECT_TRUE (Platform::is_window_shown (editor));

		ShowWindow (host_hwnd, SW_HIDE);
		EXPECT_FALSE (Platform::is_window_shown (editor));
	}
	DestroyWindow (host_hwnd);
}
