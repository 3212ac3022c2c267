/*
 * Drives one built plug-in through JUCE's hosting code for the tests. set_plugin stores the format
 * and file in file-scope globals, and every loading and state helper reads them. load_plugin finds
 * the matching format in a lazily filled, shared format manager, takes the file's first plug-in
 * type and prepares the instance. The state helpers peel the plug-in's own chunk out of each
 * format's host blob and wrap it back on the way in. Parameter helpers map engine ids to host
 * indices through ParamTable's ascending order, with Bypass right after the last entry.
 */
#include "PluginUnderTest.h"

#include "engine/desc/ParamTable.h"

#include <cstring>

namespace TestHost
{

namespace
{

// Stays VST3 with an empty file until set_plugin runs. load_plugin_file swaps plugin_file only for
// the duration of one load.
Format plugin_format = Format::VST3;
juce::File plugin_file;

// Offsets in the VST3 component state that JUCE writes when its VST3 build
// stands in for the VST2 one: a 16-byte "VstW" header, then a 160-byte VST2
// bank header whose last field is the chunk's size.
constexpr int vstw_header_len = 16;
// 160 − 4: the bank header's last 4-byte field.
constexpr int fx_bank_size_pos = 156;
constexpr int fx_bank_len = 160;

juce::uint32 read_be32 (const void *ptr)
{
	return juce::ByteOrder::bigEndianInt (ptr);
}

} // namespace

void set_plugin (Format format, const juce::File &file)
{
	plugin_format = format;
	plugin_file = file;
}

Format get_format ()
{
	return plugin_format;
}

const juce::File &get_plugin_file ()
{
	return plugin_file;
}

bool is_vst2 ()
{
	return plugin_format == Format::VST2;
}

/*\\\ FreshHome \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

FreshHome::FreshHome ()
: _root (juce::File::createTempFile ("home"))
{
	_root.createDirectory ();
	// The redirect is made only once the folder exists.
	_redirect_uptr = std::make_unique<HomeRedirect> (_root.getFullPathName ().toStdString ());
}

FreshHome::~FreshHome ()
{
	// The redirect goes first, so the plug-in's folders stop leading into the root before it is
	// deleted.
	_redirect_uptr.reset ();
	_root.deleteRecursively ();
}

juce::File FreshHome::get_patch_root () const
{
	return _root.getChildFile (HomeRedirect::patch_root_rel ());
}

juce::File FreshHome::get_settings_file () const
{
	return _root.getChildFile (HomeRedirect::settings_file_rel ());
}

juce::File FreshHome::get_shared_folder () const
{
	return _root.getChildFile (HomeRedirect::shared_folder_rel ());
}

bool FreshHome::run_install_script () const
{
	juce::ChildProcess proc;
	const juce::StringArray cmd{ juce::File (CINDRAVEL_SOURCE_DIR).getChildFile ("tools/install.sh").getFullPathName (),
		                         CINDRAVEL_BINARY_DIR };
	// Flags 0: neither of the child's output streams is read.
	if (! proc.start (cmd, 0))
	{
		return false;
	}
	// Waits at most 60 s. A timeout counts as failure, as does any non-zero exit code.
	return proc.waitForProcessToFinish (60000) && proc.getExitCode () == 0;
}

void FreshHome::add_shared_patch (const juce::String &folder, const juce::String &name, const juce::String &text) const
{
	// For example, folder "f" and name "p0" become Factory/f/p0.cvp under the shared folder.
	const juce::File file =
	    get_shared_folder ().getChildFile ("Factory").getChildFile (folder).getChildFile (name + ".cvp");
	file.getParentDirectory ().createDirectory ();
	file.replaceWithText (text);
}

/*\\\ Loading \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

namespace
{

juce::AudioPluginFormatManager &use_format_manager ()
{
	static juce::AudioPluginFormatManager mgr;
	// The static manager is shared by every load. Formats are added only on first use, so repeated
	// calls don't add them twice.
	if (mgr.getNumFormats () == 0)
	{
		mgr.addFormat (new juce::VST3PluginFormat ());
		mgr.addFormat (new juce::VSTPluginFormat ());
	}
	return mgr;
}

juce::AudioPluginFormat *find_format ()
{
	// JUCE names its VST2 format "VST".
	const juce::String name = is_vst2 () ? "VST" : "VST3";
	auto &mgr = use_format_manager ();
	for (int i = 0; i < mgr.getNumFormats (); ++i)
	{
		if (mgr.getFormat (i)->getName () == name)
		{
			return mgr.getFormat (i);
		}
	}
	return nullptr;
}

} // namespace

juce::PluginDescription describe_plugin (juce::String &error)
{
	juce::AudioPluginFormat *format_ptr = find_format ();
	juce::OwnedArray<juce::PluginDescription> found;
	if (format_ptr != nullptr)
	{
		format_ptr->findAllTypesForFile (found, plugin_file.getFullPathName ());
	}
	if (found.isEmpty ())
	{
		error = "no plug-in found in " + plugin_file.getFullPathName ();
		return {};
	}
	// Only the file's first type is used.
	return *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> load_plugin_file (const juce::File &file, double sample_rate, int max_block)
{
	const juce::File old_file = plugin_file;
	plugin_file = file;
	auto plugin_uptr = load_plugin (sample_rate, max_block);
	// The command-line file is restored, so later load_plugin calls use it again.
	plugin_file = old_file;
	return plugin_uptr;
}

std::unique_ptr<juce::AudioPluginInstance> load_plugin (double sample_rate, int max_block)
{
	juce::String error;
	const juce::PluginDescription desc = describe_plugin (error);
	if (error.isNotEmpty ())
	{
		// createPluginInstance's own error is not passed on; failure then shows only as nullptr.
		return nullptr;
	}
	auto plugin_uptr = use_format_manager ().createPluginInstance (desc, sample_rate, max_block, error);
	if (plugin_uptr != nullptr)
	{
		// Buses are enabled before prepareToPlay, so the plug-in prepares for the full layout.
		plugin_uptr->enableAllBuses ();
		plugin_uptr->prepareToPlay (sample_rate, max_block);
	}
	return plugin_uptr;
}

/*\\\ State \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

juce::MemoryBlock get_raw_state (juce::AudioPluginInstance &plugin)
{
	juce::MemoryBlock raw;
	if (is_vst2 ())
	{
		// false asks for the whole bank chunk rather than one program's.
		juce::VSTPluginFormat::getChunkData (&plugin, raw, false);
		return raw;
	}
	juce::MemoryBlock blob;
	plugin.getStateInformation (blob);
	// The VST3 host blob is binary-packed XML whose "IComponent" child holds the component state
	// in base64.
	const auto xml_uptr = juce::AudioProcessor::getXmlFromBinary (blob.getData (), int (blob.getSize ()));
	const juce::XmlElement *comp_ptr = (xml_uptr != nullptr) ? xml_uptr->getChildByName ("IComponent") : nullptr;
	juce::MemoryBlock comp;
	if (comp_ptr == nullptr || ! comp.fromBase64Encoding (comp_ptr->getAllSubText ()))
	{
		return raw;
	}
	if (comp.getSize () < size_t (vstw_header_len + fx_bank_len) || std::memcmp (comp.getData (), "VstW", 4) != 0)
	{
		// Without the "VstW" header, the component state is already the plug-in's own chunk.
		return comp;
	}
	const char *bank_ptr = static_cast<const char *> (comp.getData ()) + vstw_header_len;
	const size_t len = read_be32 (bank_ptr + fx_bank_size_pos);
	const size_t avail = comp.getSize () - size_t (vstw_header_len + fx_bank_len);
	// The copy is capped at what is really present. For example, a 200-byte component leaves 24
	// bytes, so a header claiming 30 yields 24.
	raw.append (bank_ptr + fx_bank_len, std::min (len, avail));

	// JUCE's VST3 client ends the chunk with data of its own: 8 zero bytes,
	// its private data, the private data's size and a magic text.
	const char *magic_0 = "JUCEPrivateData";
	const size_t magic_len = std::strlen (magic_0);
	const char *ptr = static_cast<const char *> (raw.getData ());
	// The 16 extra bytes are the 8 leading zeros plus the 8-byte size.
	if (raw.getSize () >= magic_len + 16 && std::memcmp (ptr + raw.getSize () - magic_len, magic_0, magic_len) == 0)
	{
		juce::uint64 priv_len = 0;
		// The size is read in the machine's native byte order.
		std::memcpy (&priv_len, ptr + raw.getSize () - magic_len - 8, 8);
		// For example, the 15-byte magic plus 16 plus 10 bytes of private data trims 41 bytes.
		// Nothing is trimmed when that total exceeds the chunk.
		const size_t extra = magic_len + 16 + size_t (priv_len);
		if (extra <= raw.getSize ())
		{
			raw.setSize (raw.getSize () - extra);
		}
	}
	return raw;
}

juce::String get_state_text (juce::AudioPluginInstance &plugin)
{
	const juce::MemoryBlock raw = get_raw_state (plugin);
	const char *ptr = static_cast<const char *> (raw.getData ());
	size_t len = 0;
	// The text stops at the first NUL, which drops the terminator that set_state_text appends.
	while (len < raw.getSize () && ptr[len] != '\0')
	{
		++len;
	}
	return juce::String::fromUTF8 (ptr, int (len));
}

juce::String read_default_state ()
{
	FreshHome home;
	// home is destroyed after the plug-in, so the plug-in never outlives its redirected folders.
	auto plugin_uptr = load_plugin ();
	return (plugin_uptr != nullptr) ? get_state_text (*plugin_uptr) : juce::String ();
}

void set_raw_state (juce::AudioPluginInstance &plugin, const void *data_ptr, size_t size)
{
	if (is_vst2 ())
	{
		juce::VSTPluginFormat::setChunkData (&plugin, data_ptr, int (size), false);
		return;
	}
	// The VST3 path wraps the chunk as a bare IComponent without a "VstW" header. get_raw_state
	// hands such data back unchanged.
	juce::XmlElement state ("VST3PluginState");
	juce::MemoryBlock comp (data_ptr, size);
	state.createNewChildElement ("IComponent")->addTextElement (comp.toBase64Encoding ());
	juce::MemoryBlock blob;
	juce::AudioProcessor::copyXmlToBinary (state, blob);
	plugin.setStateInformation (blob.getData (), int (blob.getSize ()));
}

void set_state_text (juce::AudioPluginInstance &plugin, const juce::String &text)
{
	// The +1 sends the terminating NUL along with the text.
	juce::MemoryBlock raw (text.toRawUTF8 (), text.getNumBytesAsUTF8 () + 1);
	set_raw_state (plugin, raw.getData (), raw.getSize ());
}

/*\\\ Parameters and audio \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

std::vector<int> list_param_ids ()
{
	static const ParamTable table;
	std::vector<int> id_arr;
	for (int i = 0; i < table.get_nbr_entries (); ++i)
	{
		id_arr.push_back (table.use_entry (i).id);
	}
	return id_arr;
}

int find_param_index (int id)
{
	// The list is built once, on the first call. For example, ids {1, 2, 4} and id 3: lower_bound
	// finds 4, which is not 3, so the result is −1.
	static const std::vector<int> id_arr = list_param_ids ();
	const auto it = std::lower_bound (id_arr.begin (), id_arr.end (), id);
	return (it != id_arr.end () && *it == id) ? int (it - id_arr.begin ()) : -1;
}

juce::AudioProcessorParameter &use_bypass (juce::AudioPluginInstance &plugin)
{
	// The index equals the number of table entries, 614 per the parameter-list test.
	return *plugin.getParameters ()[int (list_param_ids ().size ())];
}

void process (juce::AudioPluginInstance &plugin, juce::AudioBuffer<float> &buf, juce::MidiBuffer &midi)
{
	plugin.processBlock (buf, midi);
}

juce::AudioBuffer<float> make_noise (int nbr_chn, int nbr_spl, int seed)
{
	// A fixed seed gives the same buffer on every run; samples fall in [−0.25, 0.25).
	juce::Random rnd (seed);
	juce::AudioBuffer<float> buf (nbr_chn, nbr_spl);
	for (int c = 0; c < nbr_chn; ++c)
	{
		for (int i = 0; i < nbr_spl; ++i)
		{
			buf.setSample (c, i, rnd.nextFloat () * 0.5f - 0.25f);
		}
	}
	return buf;
}

} // namespace TestHost
