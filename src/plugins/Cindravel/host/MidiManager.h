#pragma once

#include "host/HostWorker.h"
#include "host/settings/MidiLearnSettings.h"

#include "engine/desc/ParamIds.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <thread>

class DspInterface;

// What the host's MIDI does here: learned controllers move the parameters
// assigned to them, controllers 0 and 32 choose a bank and a folder of the
// patch tree, and a program change loads a patch. Events are never changed
// or consumed.
//
// The learn table is an immutable snapshot replaced as a whole, so the audio
// thread reads it without a lock while other threads change it; replaced
// snapshots are kept until the manager goes. The learn fields and the
// selection indexes are atomics.
//
// The audio thread touches no file and allocates nothing here: a program
// change and a completed learn are handed to the host worker, which loads
// the patch, enters the learn into the table and rewrites the settings file.
// Until the table holds a completed learn, the audio thread applies it from
// a slot of its own, so the learned controller moves its parameter from the
// event that completed the learn on. Clears rewrite the settings file on the
// worker too, in order with the learns.
class MidiManager
: public juce::MidiInputCallback
, private juce::MidiKeyboardState::Listener
{
public:
	using Range = MidiLearnSettings::Range;
	using Table = MidiLearnSettings::Table;

	class Listener
	{
	public:
		virtual ~Listener () = default;
		// A learned controller moved a parameter (native value). Audio thread.
		virtual void midi_value_changed (int id, double val) = 0;
	};

	MidiManager (DspInterface &owner, juce::MidiKeyboardState &keyboard, Listener &listener, HostWorker &worker);
	~MidiManager () override;
	MidiManager (const MidiManager &other) = delete;
	MidiManager &operator= (const MidiManager &other) = delete;

	// Not the audio thread. max_nbr_bytes: room reserved for one block's MIDI.
	void reset (double sample_rate, int max_nbr_bytes = 4096);

	// Message thread. An id that is not a registered parameter arms nothing.
	// Arming resets the bank, folder and program selections.
	void arm_learn (int id, double min_val, double max_val);
	void cancel_learn () noexcept;
	bool is_learn_armed () const noexcept { return _learn_id.load () >= 0; }

	// The table changes at once; the settings file on the worker.
	void clear_assignment (int id);
	bool has_assignment (int id) const noexcept;
	// The table with a completed learn that the worker has yet to enter.
	Table copy_assignments () const;
	void set_assignments (const Table &table);

	// Merges the settings file's "midi_learn" into the table.
	void load_settings ();

	// Audio thread (one at a time).
	void handle_message (const juce::MidiMessage &msg);
	void handle_cc (int controller, int val);
	void handle_block_midi (const juce::MidiBuffer &midi, int nbr_spl);
	void handle_subblock_midi (const juce::MidiBuffer &midi, int pos_beg, int pos_end);

	// The host worker's thread: a program load, a learn or a clear.
	void handle_worker_request (const HostWorker::Request &req);

	int get_bank_index () const noexcept { return _bank_index.load (); }
	int get_folder_index () const noexcept { return _folder_index.load (); }
	int get_program_index () const noexcept { return _program_index.load (); }

	// juce::MidiInputCallback: collected, read by nothing.
	void handleIncomingMidiMessage (juce::MidiInput *source, const juce::MidiMessage &msg) override;

private:
	struct TableNode
	{
		Table table;
		TableNode *retired_next_ptr = nullptr;
	};

	template <typename F>
	void modify_table (F change);

	struct PendingLearn
	{
		int id = -1;
		Range range;
	};
	using DestMap = MidiLearnSettings::DestMap;

	void move_to (int id, int val, const Range &range);
	PendingLearn find_pending_learn (int controller, const DestMap *dest_map_ptr) const noexcept;
	void drop_pending_learn (int id) noexcept;
	std::uint64_t get_cleared_gen (int id) const noexcept;
	void tell_store_outcome (bool stored_flag);

	// juce::MidiKeyboardState::Listener
	void handleNoteOn (juce::MidiKeyboardState *source, int chn, int note, float vel) override;
	void handleNoteOff (juce::MidiKeyboardState *source, int chn, int note, float vel) override;
	void note_injected () noexcept;

	DspInterface &_owner;
	juce::MidiKeyboardState &_keyboard;
	juce::MidiMessageCollector _collector;
	Listener &_listener;
	HostWorker &_worker;

	std::atomic<int> _bank_index{ -1 };
	std::atomic<int> _folder_index{ -1 };
	std::atomic<int> _program_index{ -1 };

	std::atomic<int> _learn_id{ -1 };
	std::atomic<double> _learn_min{ 0.0 };
	std::atomic<double> _learn_max{ 1.0 };

	std::atomic<TableNode *> _table_ptr;
	std::atomic<TableNode *> _retired_ptr{ nullptr };

	// Written by the audio thread only; others only clear the valid bit.
	// State: generation << 1 | valid.
	std::atomic<std::uint64_t> _pending_state{ 0 };
	std::atomic<int> _pending_controller{ -1 };
	std::atomic<int> _pending_id{ -1 };
	std::atomic<double> _pending_min{ 0.0 };
	std::atomic<double> _pending_max{ 0.0 };

	// By id, the generation of the latest learn that a clear took away:
	// learns up to it never enter the table, also when the worker comes to
	// them after the clear. Written on the message thread.
	std::array<std::atomic<std::uint64_t>, ParamIds::_id_table_size> _cleared_gen_arr{};

	// The keyboard state takes a lock: the audio thread only goes through it
	// when a note was injected from elsewhere since its last block.
	std::atomic<bool> _kbd_pending_flag{ false };
	std::atomic<std::thread::id> _kbd_audio_thread{};
	juce::MidiBuffer _kbd_buf;
	juce::MidiBuffer _host_copy_buf;
};
