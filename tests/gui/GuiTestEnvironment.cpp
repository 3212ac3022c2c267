#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The framework set up once for the whole program, as a host does before it
// opens an editor.
class JuceEnvironment : public ::testing::Environment
{
public:
	void SetUp () override { _init_uptr = std::make_unique<juce::ScopedJuceInitialiser_GUI> (); }
	void TearDown () override { _init_uptr.reset (); }

private:
	std::unique_ptr<juce::ScopedJuceInitialiser_GUI> _init_uptr;
};

// Mesa loads its OpenGL driver with the first context and unloads it when
// the display closes at the end, before the leak check runs at exit. What
// the driver allocates once per process and keeps would then belong to no
// module, and no suppression could name it apart from our own memory. Once
// loaded, whichever driver it is stays loaded, so its frames keep its name
// (lsan.supp).
class KeepGlDriverLoaded : public ::testing::EmptyTestEventListener
{
public:
	void OnTestEnd (const ::testing::TestInfo &) override
	{
		std::vector<std::string> path_list;
		dl_iterate_phdr (
		    [] (dl_phdr_info *info_ptr, size_t, void *data_ptr)
		    {
			    const char *name_0 = info_ptr->dlpi_name;
			    if (name_0 != nullptr && std::strstr (name_0, "/dri/") != nullptr)
			    {
				    static_cast<std::vector<std::string> *> (data_ptr)->push_back (name_0);
			    }
			    return 0;
		    },
		    &path_list);
		// Outside the iteration, which holds the loader's lock.
		for (const std::string &path : path_list)
		{
			if (_kept_list.end () == std::find (_kept_list.begin (), _kept_list.end (), path) &&
			    ::dlopen (path.c_str (), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
			{
				_kept_list.push_back (path);
			}
		}
	}

private:
	std::vector<std::string> _kept_list;
};

const auto *const juce_environment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);

const bool gl_driver_kept = []
{
	::testing::UnitTest::GetInstance ()->listeners ().Append (new KeepGlDriverLoaded);
	return true;
}();

} // namespace
