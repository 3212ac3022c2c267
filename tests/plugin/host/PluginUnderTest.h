#pragma once

#include "HomeRedirect.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

// The test host's side of a built plug-in: which file is under test, a fresh
// home folder per test, loading through JUCE's own hosting code, and the
// raw state chunk behind each format's host blob.
namespace TestHost
{

enum class Format
{
	VST3,
	VST2
};

// Set once by main from the command line.
void set_plugin (Format format, const juce::File &file);
Format get_format ();
const juce::File &get_plugin_file ();
bool is_vst2 ();

// A temporary home folder that the plug-in's folders lead into while the
// object lives (see HomeRedirect): it finds its patch tree, settings file
// and shared product folder there. Removed afterwards.
class FreshHome
{
public:
	FreshHome ();
	~FreshHome ();
	FreshHome (const FreshHome &other) = delete;
	FreshHome &operator= (const FreshHome &other) = delete;

	const juce::File &get_root () const noexcept { return _root; }
	juce::File get_patch_root () const;
	juce::File get_settings_file () const;
	juce::File get_shared_folder () const;

	// Runs the project's install script for this home: the built plug-ins
	// and the factory patches. false when it failed. Linux only.
	bool run_install_script () const;

	// Puts patch files into the shared folder's "Factory" bank, so that the
	// plug-in installs them on construction: bank "Factory", folder, names.
	void add_shared_patch (const juce::String &folder, const juce::String &name, const juce::String &text) const;

private:
	juce::File _root;
	std::unique_ptr<HomeRedirect> _redirect_uptr;
};

struct Instance
{
	std::unique_ptr<juce::AudioPluginInstance> plugin_uptr;
	juce::String error;
};

juce::PluginDescription describe_plugin (juce::String &error);

// Prepared for processing (sample rate, maximum block) with the default
// stereo layout unless told otherwise.
std::unique_ptr<juce::AudioPluginInstance> load_plugin (double sample_rate = 48000, int max_block = 1024);

// The same deliverable from another place (an installed copy).
std::unique_ptr<juce::AudioPluginInstance> load_plugin_file (const juce::File &file, double sample_rate = 48000,
                                                             int max_block = 1024);

// The plug-in's own state chunk (what its getStateInformation wrote), taken
// out of the format's host blob.
juce::MemoryBlock get_raw_state (juce::AudioPluginInstance &plugin);
juce::String get_state_text (juce::AudioPluginInstance &plugin);

// The state of a plug-in freshly loaded in a fresh home folder.
juce::String read_default_state ();

// Hands a raw chunk to the plug-in's setStateInformation, wrapped as the
// format's host expects.
void set_raw_state (juce::AudioPluginInstance &plugin, const void *data_ptr, size_t size);
void set_state_text (juce::AudioPluginInstance &plugin, const juce::String &text);

// The host parameter index of a parameter id (ids in ascending order), -1
// when the id is not registered.
int find_param_index (int id);
std::vector<int> list_param_ids ();

// The plug-in's "Bypass" parameter, which follows its own ones.
juce::AudioProcessorParameter &use_bypass (juce::AudioPluginInstance &plugin);

// A play head of the test's own.
class TestPlayHead : public juce::AudioPlayHead
{
public:
	juce::Optional<PositionInfo> getPosition () const override { return _pos; }
	PositionInfo _pos;
};

// Runs one block of the given length through the plug-in (stereo).
void process (juce::AudioPluginInstance &plugin, juce::AudioBuffer<float> &buf, juce::MidiBuffer &midi);

// A deterministic noise buffer.
juce::AudioBuffer<float> make_noise (int nbr_chn, int nbr_spl, int seed = 1);

} // namespace TestHost
