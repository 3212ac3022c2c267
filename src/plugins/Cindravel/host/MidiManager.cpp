#include "host/MidiManager.h"

#include "host/DspInterface.h"
#include "host/patches/ProgramLoader.h"

#include "engine/desc/ParamIds.h"

#include <cmath>

MidiManager::PatchLoadedCallback::PatchLoadedCallback (std::weak_ptr<int> alive, Listener &listener, juce::String path)
: _alive (std::move (alive))
, _listener (listener)
, _path (std::move (path))
{
}

void MidiManager::PatchLoadedCallback::messageCallback ()
{
	if (! _alive.expired ())
	{
		_listener.patch_loaded (_path);
	}
}

MidiManager::MidiManager (DspInterface &owner, juce::MidiKeyboardState &keyboard, Listener &listener)
: _owner (owner)
, _keyboard (keyboard)
, _listener (listener)
, _table_ptr (new TableNode)
{
	_keyboard.addListener (this);
}

MidiManager::~MidiManager ()
{
	_alive_sptr.reset ();
	_keyboard.removeListener (this);
	delete _table_ptr.load ();
	TableNode *node_ptr = _retired_ptr.load ();
	while (node_ptr != nullptr)
	{
		TableNode *next_ptr = node_ptr->retired_next_ptr;
		delete node_ptr;
		node_ptr = next_ptr;
	}
}

void MidiManager::reset (double sample_rate, int max_nbr_bytes)
{
	_collector.reset (sample_rate);
	_kbd_buf.ensureSize (size_t (max_nbr_bytes));
	_host_copy_buf.ensureSize (size_t (max_nbr_bytes));
}

/*\\\ Learning \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

void MidiManager::arm_learn (int id, double min_val, double max_val)
{
	if (! ParamIds::is_registered (id) || ! std::isfinite (min_val) || ! std::isfinite (max_val))
	{
		return;
	}
	_bank_index = -1;
	_folder_index = -1;
	_program_index = -1;
	_learn_min = min_val;
	_learn_max = max_val;
	_learn_id = id;
}

void MidiManager::cancel_learn () noexcept
{
	_learn_id = -1;
}

void MidiManager::clear_assignment (int id)
{
	if (! has_assignment (id))
	{
		return;
	}
	modify_table (
	    [id] (Table &table)
	    {
		    for (auto &node : table)
		    {
			    node.second.erase (id);
		    }
	    });
	MidiLearnSettings::save_clear (id);
}

bool MidiManager::has_assignment (int id) const noexcept
{
	const Table &table = _table_ptr.load ()->table;
	for (const auto &node : table)
	{
		if (node.second.find (id) != node.second.end ())
		{
			return true;
		}
	}
	return false;
}

MidiManager::Table MidiManager::copy_assignments () const
{
	return _table_ptr.load ()->table;
}

void MidiManager::set_assignments (const Table &table)
{
	modify_table ([&table] (Table &cur) { cur = table; });
}

void MidiManager::load_settings ()
{
	modify_table ([] (Table &table) { MidiLearnSettings::load (table); });
}

// Publishes a changed copy of the current table. A change that raced with
// another one is made again on the newer table.
template <typename F>
void MidiManager::modify_table (F change)
{
	auto node_uptr = std::make_unique<TableNode> ();
	TableNode *cur_ptr = _table_ptr.load ();
	do
	{
		node_uptr->table = cur_ptr->table;
		change (node_uptr->table);
	} while (! _table_ptr.compare_exchange_weak (cur_ptr, node_uptr.get ()));
	node_uptr.release ();

	cur_ptr->retired_next_ptr = _retired_ptr.load ();
	while (! _retired_ptr.compare_exchange_weak (cur_ptr->retired_next_ptr, cur_ptr))
	{
		continue;
	}
}

/*\\\ Audio thread \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

void MidiManager::handle_message (const juce::MidiMessage &msg)
{
	if (msg.isProgramChange ())
	{
		const int prog = msg.getProgramChangeNumber ();
		_program_index = prog;
		// A patch that cannot be loaded leaves the sound as it was.
		_owner.run_guarded ("The MIDI program change's patch load",
		                    [this, prog]
		                    {
			                    const juce::File file = ProgramLoader::load_program (
			                        _bank_index.load (), _folder_index.load (), prog, _owner);
			                    (new PatchLoadedCallback (_alive_sptr, _listener, file.getFullPathName ()))->post ();
		                    });
	}
	else if (msg.isController ())
	{
		const int num = msg.getControllerNumber ();
		const int val = msg.getControllerValue ();
		if (num == 0)
		{
			_bank_index = val;
		}
		else if (num == 32)
		{
			_folder_index = val;
		}
		handle_cc (num, val);
	}
}

void MidiManager::handle_cc (int controller, int val)
{
	int target = _learn_id.load ();
	if (target >= 0 && _learn_id.compare_exchange_strong (target, -1))
	{
		const Range range{ _learn_min.load (), _learn_max.load () };
		// The assignment may be lost; the audio goes on.
		_owner.run_guarded ("The MIDI learn",
		                    [&]
		                    {
			                    modify_table ([=] (Table &table) { table[controller][target] = range; });
			                    MidiLearnSettings::save_learn (controller, target, range);
		                    });
	}

	const Table &table = _table_ptr.load ()->table;
	const auto it = table.find (controller);
	if (it == table.end ())
	{
		return;
	}
	for (const auto &dest : it->second)
	{
		const Range &range = dest.second;
		const double val_nat = double (val) / 127.0 * (range.max_val - range.min_val) + range.min_val;
		_listener.midi_value_changed (dest.first, val_nat);
	}
}

void MidiManager::handle_block_midi (const juce::MidiBuffer &midi, int nbr_spl)
{
	if (! _kbd_pending_flag.exchange (false))
	{
		return;
	}
	_kbd_audio_thread = std::this_thread::get_id ();
	_kbd_buf.clear ();
	_keyboard.processNextMidiBuffer (_kbd_buf, 0, nbr_spl, true);
	for (const auto meta : _kbd_buf)
	{
		handle_message (meta.getMessage ());
	}
	_host_copy_buf.clear ();
	_host_copy_buf.addEvents (midi, 0, nbr_spl, 0);
	_keyboard.processNextMidiBuffer (_host_copy_buf, 0, nbr_spl, true);
}

void MidiManager::handle_subblock_midi (const juce::MidiBuffer &midi, int pos_beg, int pos_end)
{
	for (const auto meta : midi)
	{
		if (meta.samplePosition >= pos_beg && meta.samplePosition < pos_end)
		{
			handle_message (meta.getMessage ());
		}
	}
}

/*\\\ Elsewhere \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

void MidiManager::handleIncomingMidiMessage (juce::MidiInput *source, const juce::MidiMessage &msg)
{
	juce::ignoreUnused (source);
	_collector.addMessageToQueue (msg);
}

void MidiManager::handleNoteOn (juce::MidiKeyboardState *source, int chn, int note, float vel)
{
	juce::ignoreUnused (source, chn, note, vel);
	note_injected ();
}

void MidiManager::handleNoteOff (juce::MidiKeyboardState *source, int chn, int note, float vel)
{
	juce::ignoreUnused (source, chn, note, vel);
	note_injected ();
}

// The keyboard state also reports the host's notes while the audio thread
// feeds them to it: those need no further pass.
void MidiManager::note_injected () noexcept
{
	if (_kbd_audio_thread.load () != std::this_thread::get_id ())
	{
		_kbd_pending_flag = true;
	}
}
