#include "host/MidiManager.h"

#include "host/DspInterface.h"
#include "host/patches/ProgramLoader.h"
#include "host/settings/SettingsFile.h"

#include "engine/desc/ParamIds.h"
#include "nuk/ndbg/LogMgr.h"

#include <cmath>

MidiManager::MidiManager (DspInterface &owner, juce::MidiKeyboardState &keyboard, Listener &listener,
                          HostWorker &worker)
: _owner (owner)
, _keyboard (keyboard)
, _listener (listener)
, _worker (worker)
, _table_ptr (new TableNode)
{
	_keyboard.addListener (this);
}

MidiManager::~MidiManager ()
{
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
	// Every learn of it completed so far goes with the clear, also one that
	// the worker has yet to enter.
	if (id >= 0 && id < int (_cleared_gen_arr.size ()))
	{
		_cleared_gen_arr[std::size_t (id)].store (_pending_state.load () >> 1);
	}
	drop_pending_learn (id);
	modify_table (
	    [id] (Table &table)
	    {
		    for (auto &node : table)
		    {
			    node.second.erase (id);
		    }
	    });
	HostWorker::Request req;
	req.kind = HostWorker::Request::Kind::CLEAR;
	req.param_id = id;
	_worker.post (req);
}

bool MidiManager::has_assignment (int id) const noexcept
{
	if ((_pending_state.load () & 1) != 0 && _pending_id.load () == id)
	{
		return true;
	}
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
	// A completed learn belongs to the assignments before the worker has
	// entered it. The worker publishes the table before it clears the valid
	// bit, so a table read after the bit is found clear holds the learn.
	for (;;)
	{
		const std::uint64_t state = _pending_state.load ();
		Table table = _table_ptr.load ()->table;
		if ((state & 1) == 0)
		{
			return table;
		}
		const int controller = _pending_controller.load ();
		const int id = _pending_id.load ();
		const Range range{ _pending_min.load (), _pending_max.load () };
		if (_pending_state.load () == state)
		{
			table[controller][id] = range;
			return table;
		}
	}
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
		HostWorker::Request req;
		req.kind = HostWorker::Request::Kind::PROGRAM;
		req.bank = _bank_index.load ();
		req.folder = _folder_index.load ();
		req.program = prog;
		// Asked for here, at the block that carries it: a load asked for
		// after the block overtakes it, however soon the worker reads.
		req.load_ticket = _owner.ask_load ().ticket;
		// A full ring drops the change: the worker is stuck, the audio goes on.
		_worker.post_from_audio (req);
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
		// Invalid while the fields change, so no reader takes a mix of two
		// learns for one.
		const std::uint64_t prev_state = _pending_state.load ();
		const std::uint64_t gen = (prev_state >> 1) + 1;
		_pending_state.store (prev_state & ~std::uint64_t (1));
		_pending_controller.store (controller);
		_pending_id.store (target);
		_pending_min.store (range.min_val);
		_pending_max.store (range.max_val);
		_pending_state.store ((gen << 1) | 1);

		HostWorker::Request req;
		req.kind = HostWorker::Request::Kind::LEARN;
		req.controller = controller;
		req.param_id = target;
		req.min_val = range.min_val;
		req.max_val = range.max_val;
		req.tag = gen;
		_worker.post_from_audio (req);
	}

	// Destinations in ascending id, the pending learn among them.
	const Table &table = _table_ptr.load ()->table;
	const auto it = table.find (controller);
	PendingLearn pending = find_pending_learn (controller, (it != table.end ()) ? &it->second : nullptr);
	if (it != table.end ())
	{
		for (const auto &dest : it->second)
		{
			if (pending.id >= 0 && pending.id < dest.first)
			{
				move_to (pending.id, val, pending.range);
				pending.id = -1;
			}
			move_to (dest.first, val, dest.second);
		}
	}
	if (pending.id >= 0)
	{
		move_to (pending.id, val, pending.range);
	}
}

void MidiManager::move_to (int id, int val, const Range &range)
{
	_listener.midi_value_changed (id, double (val) / 127.0 * (range.max_val - range.min_val) + range.min_val);
}

// The completed learn of this controller that the table does not hold yet;
// id -1 when there is none.
MidiManager::PendingLearn MidiManager::find_pending_learn (int controller, const DestMap *dest_map_ptr) const noexcept
{
	PendingLearn pending;
	if ((_pending_state.load () & 1) == 0 || _pending_controller.load (std::memory_order_relaxed) != controller)
	{
		return pending;
	}
	const int id = _pending_id.load (std::memory_order_relaxed);
	if (dest_map_ptr != nullptr && dest_map_ptr->find (id) != dest_map_ptr->end ())
	{
		return pending;
	}
	pending.id = id;
	pending.range = { _pending_min.load (std::memory_order_relaxed), _pending_max.load (std::memory_order_relaxed) };
	return pending;
}

void MidiManager::drop_pending_learn (int id) noexcept
{
	std::uint64_t state = _pending_state.load ();
	while ((state & 1) != 0 && _pending_id.load (std::memory_order_relaxed) == id)
	{
		if (_pending_state.compare_exchange_weak (state, state & ~std::uint64_t (1)))
		{
			break;
		}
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

/*\\\ Host worker \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

std::uint64_t MidiManager::get_cleared_gen (int id) const noexcept
{
	return (id >= 0 && id < int (_cleared_gen_arr.size ())) ? _cleared_gen_arr[std::size_t (id)].load () : 0;
}

void MidiManager::handle_worker_request (const HostWorker::Request &req)
{
	using Kind = HostWorker::Request::Kind;
	juce::String err;
	switch (req.kind)
	{
	case Kind::PROGRAM:
	{
		// The open editor hears of it through its mailbox, as of any load
		// made away from the message thread.
		ProgramLoader::load_program (req.bank, req.folder, req.program, _owner,
		                             DspInterface::AskedLoad{ req.load_ticket });
		break;
	}
	case Kind::LEARN:
	{
		const Range range{ req.min_val, req.max_val };
		// A clear made since the learn completed keeps it out, whenever the
		// clear took its own copy of the table. The check runs on the table
		// the change is published over: a clear publishes its copy after
		// it marks the id.
		bool entered_flag = false;
		modify_table (
		    [this, &req, range, &entered_flag] (Table &table)
		    {
			    entered_flag = (req.tag > get_cleared_gen (req.param_id));
			    if (entered_flag)
			    {
				    table[req.controller][req.param_id] = range;
			    }
		    });
		// The table holds it now (or never will): the audio thread's slot is
		// done with, unless a newer learn took it meanwhile.
		std::uint64_t state = (req.tag << 1) | 1;
		_pending_state.compare_exchange_strong (state, req.tag << 1);
		if (entered_flag)
		{
			const bool stored_flag = MidiLearnSettings::save_learn (req.controller, req.param_id, range, &err);
			if (! stored_flag)
			{
				NUK_LOG (nuk::ndbg::LogLevel_WARNING, ("MIDI learn: not stored: " + err).toRawUTF8 ());
			}
			tell_store_outcome (stored_flag);
		}
		break;
	}
	case Kind::CLEAR:
	{
		const bool stored_flag = MidiLearnSettings::save_clear (req.param_id, &err);
		if (! stored_flag)
		{
			NUK_LOG (nuk::ndbg::LogLevel_WARNING, ("MIDI learn: clear not stored: " + err).toRawUTF8 ());
		}
		tell_store_outcome (stored_flag);
		break;
	}
	}
}

// The user hears that learns are lost at the next start, and why, or that
// they are stored again.
void MidiManager::tell_store_outcome (bool stored_flag)
{
	_owner.set_settings_problem (stored_flag ? juce::String () : SettingsFile::describe_store_failure ());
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
