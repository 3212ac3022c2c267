#include "host/PluginProcessor.h"

#include "host/GuiInterface.h"
#include "host/PluginEditor.h"
#include "host/TempoValueBridge.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/PatchTree.h"
#include "host/patches/ProgramLoader.h"

#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include "nuk/sys/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

PluginProcessor::PluginProcessor ()
: juce::AudioProcessor (BusesProperties ()
                            .withInput ("Input", juce::AudioChannelSet::stereo (), true)
                            .withOutput ("Output", juce::AudioChannelSet::stereo (), true))
, DspInterface ()
{
	const PluginEngine &engine = use_engine ();
	const auto &param_map = engine.use_param_map ();
	cr::Value *tempo_ptr = engine.find_value (ParamIds::_tempo);
	for (const auto &node : use_value_map ())
	{
		const int id = node.first;
		const auto rec_it = param_map.find (id);
		if (rec_it == param_map.end () || rec_it->second.desc_ptr == nullptr)
		{
			continue;
		}
		const ParamRecord &rec = rec_it->second;
		ValueBridge *bridge_ptr = nullptr;
		cr::Value *companion_ptr = engine.find_value (ParamIds::beat_companion_id (id));
		if (rec.desc_ptr->get_categ () == ParamDescInterface::Categ_TIME_BEATS && tempo_ptr != nullptr &&
		    companion_ptr != nullptr)
		{
			bridge_ptr = new TempoValueBridge (rec, *node.second, *tempo_ptr, *companion_ptr);
		}
		else
		{
			bridge_ptr = new ValueBridge (rec, *node.second);
		}
		bridge_ptr->set_listener (this);
		_host_param_map[id] = bridge_ptr;
		addParameter (bridge_ptr);
	}

	_bypass_ptr = new juce::AudioParameterBool (juce::ParameterID ("bypass", 1), "Bypass", false);
	addParameter (_bypass_ptr);

	// The count the host is told and the names and loads behind it come from
	// one enumeration. With no patch at all the one program is "Default".
	_program_list = PatchTree::list_programs ();
	_program_list.removeAllInstancesOf (juce::File ());
	_program_count = std::max (_program_list.size (), 1);
	int default_index = -1;
	if (_current_program.load () < 0 && PatchTree::find_default_program (default_index))
	{
		setCurrentProgram (default_index);
	}
}

PluginProcessor::~PluginProcessor ()
{
	// A call into the host under way ends first; the worker then stops
	// while every part of this object that it calls is still there.
	_host_gate.close ();
	release_midi ();
	_program_list.clear ();
	_host_param_map.clear ();
}

void PluginProcessor::prepareToPlay (double sample_rate, int max_block_size)
{
	juce::ignoreUnused (max_block_size);
	flush_failures ();
	const int nbr_in = std::clamp (getTotalNumInputChannels (), 1, 2);
	const int nbr_out = std::clamp (getTotalNumOutputChannels (), 1, 2);
	int latency = 0;
	use_midi_manager ().reset (sample_rate);
	use_engine ().prepare (nbr_in, nbr_out, sample_rate, _sub_block_size, latency);
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout &layouts) const
{
	const int nbr_in = layouts.getMainInputChannels ();
	const int nbr_out = layouts.getMainOutputChannels ();
	return (nbr_in == 2 && nbr_out == 2) || (nbr_in == 1 && nbr_out == 1) || (nbr_in == 1 && nbr_out == 2);
}

void PluginProcessor::processBlock (juce::AudioBuffer<float> &buf, juce::MidiBuffer &midi)
{
	// A bypassed block's thread too: a host may hand values over on it.
	mark_audio_thread ();
	if (_bypass_ptr->get ())
	{
		return;
	}
	const int nbr_chn =
	    std::min (std::max (getTotalNumInputChannels (), getTotalNumOutputChannels ()), buf.getNumChannels ());
	process_block (buf, midi, nbr_chn, getPlayHead ());
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float> &buf, juce::MidiBuffer &midi)
{
	process_block_bypassed (midi, buf.getNumSamples (), getPlayHead ());
}

void PluginProcessor::getStateInformation (juce::MemoryBlock &dest)
{
	flush_failures ();
	run_guarded ("Saving the host state",
	             [&]
	             {
		             // Bypass belongs to the host's state only, never to a patch
		             // file: the framework stores its own only for processors
		             // without a bypass parameter.
		             const juce::var doc = build_whole_patch ();
		             doc.getDynamicObject ()->setProperty (_bypass_state_key, _bypass_ptr->get ());
		             const juce::String text = PatchText::to_text (doc, PatchText::LineEnd::CRLF);
		             juce::MemoryOutputStream stream (dest, true);
		             stream.writeString (text); // UTF-8 and one zero byte
	             });
}

void PluginProcessor::setStateInformation (const void *data_ptr, int size)
{
	flush_failures ();
	run_guarded ("Restoring the host state",
	             [&]
	             {
		             _last_restore_time = nuk::sys::time_get_time ();
		             // The call asks for the load. A state that does not parse
		             // applies nothing: one under way goes on.
		             const AskedLoad asked = ask_load ();
		             juce::var root;
		             if (! PatchDocument::read_state (data_ptr, size, root))
		             {
			             refresh_editor ();
			             return;
		             }
		             const LoadScope scope (*this, asked);
		             PatchDocument::apply_patch (*this, root, true);
		             // Bypass belongs to the state alone, like the values only a
		             // state sets: it holds even when a newer load overtook the
		             // state, unless a newer state set it first. An older state,
		             // without the key, restores unbypassed.
		             if (claim_host_state ())
		             {
			             const juce::var bypass = root[_bypass_state_key];
			             *_bypass_ptr = bypass.isBool () ? bool (bypass) : false;
		             }
	             });
}

/*\\\ Programs \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

void PluginProcessor::setCurrentProgram (int index)
{
	flush_failures ();
	run_guarded ("Selecting a program",
	             [&]
	             {
		             const std::uint32_t elapsed = nuk::sys::time_get_time () - _last_restore_time.load ();
		             if (elapsed < _program_guard_ms || index < 0)
		             {
			             return;
		             }
		             // "Default", when there is no patch, has nothing to load.
		             if (_program_list.isEmpty ())
		             {
			             _current_program = index;
			             return;
		             }
		             // The call asks for the load; its patch is read before it
		             // begins. One that fails applies nothing and overtakes no
		             // load under way: the current program and the sound stay.
		             const AskedLoad asked = ask_load ();
		             const juce::File file = _program_list[std::min (index, _program_list.size () - 1)];
		             juce::var doc;
		             if (! ProgramLoader::read_patch_file (file, doc))
		             {
			             FailureLog::write_now (("Loading program " + juce::String (index)).toRawUTF8 (),
			                                    ("cannot load " + file.getFullPathName ().quoted ()).toRawUTF8 ());
			             _program_notice.post ();
			             return;
		             }
		             // The program becomes current within its load, so that a
		             // newer selection's index follows it; one that a newer load
		             // overtook leaves the program as it was.
		             const LoadScope scope (*this, asked);
		             if (! ProgramLoader::apply_patch_file (file, doc, *this))
		             {
			             _program_notice.post ();
			             return;
		             }
		             _current_program = index;
	             });
}

const juce::String PluginProcessor::getProgramName (int index)
{
	if (index < 0 || index >= _program_count)
	{
		return {};
	}
	if (_program_list.isEmpty ())
	{
		return _default_program_name;
	}
	return _program_list[index].getFileNameWithoutExtension ();
}

// The patch file is renamed in its folder and the list follows it, so that
// the program keeps loading the patch whose name the host shows.
void PluginProcessor::changeProgramName (int index, const juce::String &name)
{
	flush_failures ();
	run_guarded ("Renaming a program",
	             [&]
	             {
		             if (PatchTree::rename_program (_program_list, index, name))
		             {
			             const juce::File old_file = _program_list[index];
			             _program_list.set (index, old_file.getSiblingFile (name + "." + PatchTree::_patch_ext));
		             }
	             });
}

/*\\\ VST2 capabilities \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

juce::pointer_sized_int PluginProcessor::handleVstPluginCanDo (juce::int32 index, juce::pointer_sized_int value,
                                                               void *ptr, float opt)
{
	juce::ignoreUnused (index, value, opt);
	const char *txt_0 = static_cast<const char *> (ptr);
	return (txt_0 != nullptr && std::strcmp (txt_0, "NKSCallbacks") == 0) ? 1 : 0;
}

// Vendor queries: the high 16 bits name a family by two characters, the low
// 16 bits are the request.
juce::pointer_sized_int
PluginProcessor::handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value, void *ptr, float opt)
{
	juce::ignoreUnused (opt);
	const auto family = std::uint32_t (index) >> 16;
	const auto sub = std::uint32_t (index) & 0xFFFFu;
	const auto write_i32 = [ptr] (std::int32_t x) { std::memcpy (ptr, &x, sizeof (x)); };
	const auto write_i64 = [ptr] (std::int64_t x) { std::memcpy (ptr, &x, sizeof (x)); };
	const auto write_i64_flag = [ptr] (std::int64_t x, std::uint8_t flag)
	{
		if (ptr != nullptr)
		{
			std::memcpy (ptr, &x, sizeof (x));
			static_cast<std::uint8_t *> (ptr)[sizeof (x)] = flag;
		}
		return 1;
	};

	if (family == 0x4E49) // "NI"
	{
		switch (sub)
		{
		case 12:
			if (ptr == nullptr)
			{
				return 0;
			}
			write_i32 (3);
			return 1;
		case 13:
			if (ptr == nullptr)
			{
				return 0;
			}
			write_i32 (0);
			return 1;
		case 28:
			return 1;
		case 32:
			if (ptr == nullptr)
			{
				return 0;
			}
			write_i64 (1);
			return 1;
		default:
			return 0;
		}
	}
	if (family == 0x4E69) // "Ni"
	{
		switch (sub)
		{
		case 12:
			return write_i64_flag (4, 0);
		case 13:
			return write_i64_flag (4, 1);
		case 32:
			return write_i64_flag (8, 1);
		default:
			return 0;
		}
	}
	if (family == 0x6E69) // "ni"
	{
		switch (sub)
		{
		case 13:
			return (ptr != nullptr && value == 4) ? 1 : 0;
		case 32:
			return (ptr != nullptr && value == 8) ? 1 : 0;
		default:
			return 0;
		}
	}
	return 0;
}

/*\\\ Editor \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

juce::AudioProcessorEditor *PluginProcessor::createEditor ()
{
	flush_failures ();
	juce::AudioProcessorEditor *editor_ptr = nullptr;
	run_guarded ("Opening the editor", [&] { editor_ptr = new PluginEditor (*this); });
	return editor_ptr;
}

GuiInterface *PluginProcessor::get_gui_interface ()
{
	// Other threads may find the editor half closed: they never reach it.
	if (! juce::MessageManager::existsAndIsCurrentThread ())
	{
		return nullptr;
	}
	return _editor_ptr;
}

/*\\\ DspInterface \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

void PluginProcessor::begin_gesture (int id)
{
	const HostCallGate::Pass pass (_host_gate);
	auto *param_ptr = find_host_param (id);
	if (pass.is_open () && param_ptr != nullptr)
	{
		param_ptr->beginChangeGesture ();
	}
}

void PluginProcessor::end_gesture (int id)
{
	const HostCallGate::Pass pass (_host_gate);
	auto *param_ptr = find_host_param (id);
	if (pass.is_open () && param_ptr != nullptr)
	{
		param_ptr->endChangeGesture ();
	}
}

void PluginProcessor::notify_host (int id, double val)
{
	const auto &param_map = use_engine ().use_param_map ();
	const auto rec_it = param_map.find (id);
	auto *param_ptr = find_host_param (id);
	if (rec_it == param_map.end () || rec_it->second.desc_ptr == nullptr || param_ptr == nullptr)
	{
		return;
	}
	note_host_told (id, val);
	const float nrm = ValueBridge::to_host_nrm (*rec_it->second.desc_ptr, val);
	const HostCallGate::Pass pass (_host_gate);
	if (pass.is_open ())
	{
		param_ptr->setValueNotifyingHost (nrm);
	}
	else
	{
		// No host is there to hear it: the sound takes the value alone.
		param_ptr->setValue (nrm);
	}
}

void PluginProcessor::value_changed (int id, double val)
{
	if (ParamIds::is_host_road (id))
	{
		host_value_changed_basic (id, val);
	}
	else
	{
		host_value_changed (id, val);
	}
}

// The value is the engine's already: the host is only told.
void PluginProcessor::notify_host_of_value (int id, double val)
{
	const ParamDescInterface *desc_ptr = use_engine ().find_desc (id);
	auto *param_ptr = find_host_param (id);
	if (desc_ptr == nullptr || param_ptr == nullptr)
	{
		return;
	}
	const HostCallGate::Pass pass (_host_gate);
	if (pass.is_open ())
	{
		note_host_told (id, val);
		param_ptr->sendValueChangedMessageToListeners (ValueBridge::to_host_nrm (*desc_ptr, val));
	}
}

juce::AudioProcessorParameter *PluginProcessor::find_host_param (int id) const
{
	const auto it = _host_param_map.find (id);
	return (it != _host_param_map.end ()) ? it->second : nullptr;
}

juce::AudioProcessor *JUCE_CALLTYPE createPluginFilter ()
{
	return new PluginProcessor ();
}
