/*
 * When not root, runs a test body in place. As root, it forks and drops the child to the user
 * nobody before running the body; the parent waits and turns the child's exit status into a test
 * result or into a reason to skip. Exit code 77 marks a child that could not drop privileges, and
 * 1 marks a child whose body recorded a failure.
 */
#include "host/Unprivileged.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool run_unprivileged (const std::function<void ()> &body, std::string &why_not)
{
	if (::geteuid () != 0)
	{
		body ();
		return true;
	}
	const passwd *pw_ptr = ::getpwnam ("nobody");
	if (pw_ptr == nullptr)
	{
		why_not = "running as root, and there is no user \"nobody\" to drop privileges to";
		return false;
	}
	const uid_t uid = pw_ptr->pw_uid;
	const gid_t gid = pw_ptr->pw_gid;

	// Flushing before fork keeps buffered output from being written twice, once by each process.
	std::fflush (nullptr);
	const pid_t pid = ::fork ();
	if (pid < 0)
	{
		why_not = "running as root, and no child process could be made to drop privileges";
		return false;
	}
	if (pid == 0)
	{
		// setgroups comes first while the child is still root; the final geteuid check confirms
		// that root was really left.
		if (::setgroups (0, nullptr) != 0 || ::setgid (gid) != 0 || ::setuid (uid) != 0 || ::geteuid () == 0)
		{
			std::fflush (nullptr);
			::_exit (77);
		}
		body ();
		std::fflush (nullptr);
		::_exit (testing::Test::HasFailure () ? 1 : 0);
	}

	int status = 0;
	while (::waitpid (pid, &status, 0) < 0 && errno == EINTR)
	{
		continue;
	}
	if (WIFEXITED (status) && WEXITSTATUS (status) == 77)
	{
		why_not = "running as root, and the child process could not become \"nobody\"";
		return false;
	}
	EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0)
	    << "the part run as \"nobody\" failed (its failures are above)";
	return true;
}
