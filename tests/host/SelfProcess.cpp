/*
 * Lets the test program rerun itself as a child in a named mode. Modes register into one
 * function-local map during static initialisation, which works whatever order the files are
 * initialised in. run_if_child looks up the mode named after --child= in the first argument and
 * runs it with the remaining arguments. start and wait launch such a child and collect its output
 * and exit code.
 */
#include "host/SelfProcess.h"

#include <map>
#include <string>

namespace SelfProcess
{

namespace
{

const char mode_prefix[] = "--child=";

std::map<std::string, ModeFnc> &use_modes ()
{
	static std::map<std::string, ModeFnc> mode_map;
	return mode_map;
}

} // namespace

bool register_mode (const char *name_0, ModeFnc fnc)
{
	use_modes ()[name_0] = fnc;
	return true;
}

bool run_if_child (int argc, char *argv[], int &exit_code)
{
	if (argc < 2 || ! juce::String (argv[1]).startsWith (mode_prefix))
	{
		return false;
	}
	const std::string name = juce::String (argv[1]).fromFirstOccurrenceOf (mode_prefix, false, false).toStdString ();
	const auto it = use_modes ().find (name);
	if (it == use_modes ().end ())
	{
		// An unknown mode still counts as a child: the caller gets exit code 2 and returns instead
		// of running the tests.
		exit_code = 2;
		return true;
	}
	juce::StringArray args;
	for (int i = 2; i < argc; ++i)
	{
		args.add (juce::String::fromUTF8 (argv[i]));
	}
	exit_code = it->second (args);
	return true;
}

std::unique_ptr<juce::ChildProcess> start (const juce::String &mode, const juce::StringArray &args)
{
	juce::StringArray cmd;
	cmd.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName ());
	cmd.add (mode_prefix + mode);
	cmd.addArray (args);
	auto child_uptr = std::make_unique<juce::ChildProcess> ();
	if (! child_uptr->start (cmd, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
	{
		return nullptr;
	}
	return child_uptr;
}

int wait (juce::ChildProcess &child, int timeout_ms, juce::String &output)
{
	// Children say little: their output fits in the pipe until they end.
	if (! child.waitForProcessToFinish (timeout_ms))
	{
		child.kill ();
		output = child.readAllProcessOutput ();
		return -1;
	}
	output = child.readAllProcessOutput ();
	return int (child.getExitCode ());
}

} // namespace SelfProcess
