#pragma once

#include "host/EditorMailbox.h"
#include "host/FailureLog.h"
#include "host/HostEcho.h"
#include "host/HostWorker.h"
#include "host/MidiManager.h"
#include "host/ValueHandOver.h"
#include "host/connect/ConnectionKinds.h"
#include "host/connect/ConnectionStore.h"

#include "engine/PluginEngine.h"

#include "nuk/sys/Mutex.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class GuiInterface;
namespace cr
{
class Value;
}
namespace juce
{
class AudioProcessor;
}

// The bridge between the threads that change the sound (the editor, host
// automation, MIDI, state and patch loads) and the audio thread that runs
// the engine.
//
// A value change is stored at once in the engine value (the editor and the
// patch writer read it there) and its id marked for the audio thread, which
// hands the value the parameter then holds to the owning module at the start
// of its next block (ValueHandOver): the engine ends on the newest value,
// whichever threads moved it. Changes made on the audio thread itself reach
// the module at once. Connection changes go through the two connection
// stores.
//
// The audio thread is the one that last called mark_audio_thread (); the
// processor marks it at the start of every block. What the audio thread must
// not do itself (file work, telling the host of a value a learned controller
// moved) goes to the host worker.
//
// The open editor is reached on the message thread only. The audio thread
// leaves what the editor must hear of in the editor mailbox; other threads
// post messages that look the editor up when they are delivered, or, for a
// refresh and the modified mark, use the mailbox too.
class DspInterface
: public MidiManager::Listener
, private HostWorker::Handler
{
public:
	using ValueMap = std::map<int, cr::Value *>;
	using ModStore = ConnectionStore<ModulationKind>;
	using MacroStore = ConnectionStore<MacroKind>;

	// Changes that may wait in each queue without it growing: a whole patch,
	// cleared and loaded again.
	static constexpr int _mod_queue_capacity = 2 * PluginModule::_max_nbr_mod_cnx + 256;
	static constexpr int _macro_queue_capacity = 2 * PluginModule::_max_nbr_macro_cnx + 256;

	// A posted request to show a value in the editor, looked up on delivery.
	class ValueChangedCallback : public juce::CallbackMessage
	{
	public:
		ValueChangedCallback (DspInterface &dsp, int id, double val);
		void messageCallback () override;

	private:
		std::weak_ptr<int> _alive;
		DspInterface &_dsp;
		int _id;
		double _val;
	};

	DspInterface ();
	virtual ~DspInterface ();
	DspInterface (const DspInterface &other) = delete;
	DspInterface &operator= (const DspInterface &other) = delete;

	// MIDI manager listener. On the audio thread, a moved value reaches the
	// engine at once and the host hears of it from the worker.
	void midi_value_changed (int id, double val) override;

	// Tells the host that id took the value (from the host worker), without
	// setting it again. The default goes through notify_host.
	void notify_host_of_value (int id, double val) override;

	// Waits until the host worker has handled what was handed to it before
	// the call (program loads, settings rewrites); false after timeout_ms.
	bool flush_host_worker (int timeout_ms) { return _worker_uptr->flush (timeout_ms); }

	// What the processor supplies. get_gui_interface is asked on the message
	// thread only.
	virtual void begin_gesture (int id) = 0;
	virtual void end_gesture (int id) = 0;
	virtual void notify_host (int id, double val) = 0;
	virtual GuiInterface *get_gui_interface () = 0;
	virtual juce::AudioProcessor *get_processor_base () = 0;

	// Setting values (native units). The editor uses set_param_via_host for
	// the ids on the host road (ParamIds::is_host_road) and
	// set_param_from_gui for the others. Those two are virtual only so that
	// a test's bridge can tell them apart.
	void host_value_changed (int id, double val);
	void host_value_changed_basic (int id, double val);
	virtual void set_param_from_gui (int id, double val);
	virtual void set_param_via_host (int id, double val);
	void set_param_silently (int id, double val);

	// Before the host hears that id took val (native). A value that an
	// earlier load told the host, handed back late through a VST3 edit
	// controller, is no edit (HostEcho). The processor notes whatever it
	// tells; a load notes each value before it stores it, so that a thread
	// that finds the engine holding the value finds the note too.
	void note_host_told (int id, double val) noexcept;
	// A normalised value that the edit controller hands back late (see
	// above). Ask only of values the edit controller hands over.
	bool is_host_echo (int id, float nrm) const noexcept { return _host_echo.is_echo (id, nrm); }

	// A failure the host must not see (FailureLog): written to the log at
	// once, or on the audio thread kept until the next report or flush from
	// another thread.
	void report_failure (const char *what_failed_0, const char *why_0) noexcept
	{
		_failure_log.report (what_failed_0, why_0, is_audio_thread ());
	}

	// Writes the failures the audio thread kept; nothing on the audio thread.
	// The processor calls it from its other entry points.
	void flush_failures () noexcept
	{
		if (! is_audio_thread ())
		{
			_failure_log.flush ();
		}
	}

	// Runs fnc; whatever it throws is caught and reported as what_failed_0
	// failing. false when it threw.
	template <class F>
	bool run_guarded (const char *what_failed_0, F &&fnc) noexcept
	{
		try
		{
			fnc ();
			return true;
		}
		catch (const std::exception &e)
		{
			report_failure (what_failed_0, e.what ());
		}
		catch (...)
		{
			report_failure (what_failed_0, nullptr);
		}
		return false;
	}

	// Audio thread. A tempo that is not a finite positive number is ignored.
	void set_host_tempo (double bpm) noexcept;

	// The calling thread becomes the audio thread.
	void mark_audio_thread () noexcept;
	bool is_audio_thread () const noexcept;

	// The audio road of one host block, audio thread. It marks the calling
	// thread as the audio thread, follows the host's tempo and transport
	// (head_ptr may be nullptr), takes the values and the connection changes
	// left for it, hands the block's MIDI to the MIDI manager, then runs the
	// engine's block road with each sub-block's MIDI. Subnormals are flushed
	// to zero meanwhile. nbr_chn: the channels the engine works on (at most
	// the buffer's). Nothing happens while the engine has no parameters.
	void process_block (juce::AudioBuffer<float> &buf, const juce::MidiBuffer &midi, int nbr_chn,
	                    juce::AudioPlayHead *head_ptr);

	// The same road for a block the host bypasses, up to the sub-blocks: the
	// audio is not touched.
	void process_block_bypassed (const juce::MidiBuffer &midi, int nbr_spl, juce::AudioPlayHead *head_ptr);

	// Audio thread, once per host block, in this order (process_block does).
	// drain_param_queue hands each value marked since to its module, as the
	// parameter holds it now.
	void drain_param_queue () noexcept;
	void drain_macro_queue () noexcept;
	void drain_modulation_queue () noexcept;

	// Audio thread, per sub-block: the first two stages of the block road.
	void tick_values () noexcept { _engine.process_values (); }
	void apply_macros () noexcept { _engine.apply_macros (); }

	// Forgets which values wait for the audio thread, whose modules keep the
	// values they have. For tests that count what a change hands over: a
	// load never calls it, as the engine would then keep older values than
	// the parameters hold. Not the audio thread.
	void discard_param_queue () noexcept { _value_hand_over.forget (); }

	// How many values wait for the audio thread.
	int get_nbr_pending_params () const noexcept { return _value_hand_over.count (); }

	// Connections. Any thread but the audio thread (a MIDI program change's
	// patch loads on the host worker). Sources and destinations that the
	// engine does not have, and amounts that are not finite, are refused
	// (nothing happens).
	void set_modulation_connection (int src_id, int dst_id, double amount);
	void set_macro_connection (int src_id, int dst_id, double amount, const WavePath &curve);
	void update_modulation_connection (ModulationConnection &cnx, double amount);
	void update_macro_connection (MacroConnection &cnx, double amount, const WavePath &curve);
	void disconnect_modulation (ModulationConnection &cnx);
	void disconnect_macro (MacroConnection &cnx);
	void clear_modulation_connections ();
	void clear_macro_connections ();
	void refill_modulation_pool () { _mod_store.refill_pool (); }
	void refill_macro_pool () { _macro_store.refill_pool (); }

	bool is_valid_mod_source (int src_id) const noexcept;
	bool is_valid_macro_source (int src_id) const noexcept;
	bool is_valid_destination (int dst_id) const noexcept;

	// The live record of a pair, or nullptr; record addresses stay valid for
	// this object's life. The lists are copies of the live records.
	ModulationConnection *find_modulation_connection (int src_id, int dst_id)
	{
		return _mod_store.find (src_id, dst_id);
	}
	MacroConnection *find_macro_connection (int src_id, int dst_id) { return _macro_store.find (src_id, dst_id); }
	std::vector<ModulationConnection> get_modulation_connections_to (int dst_id) { return _mod_store.list_to (dst_id); }
	std::vector<MacroConnection> get_macro_connections_to (int dst_id) { return _macro_store.list_to (dst_id); }
	std::vector<ModulationConnection> get_modulation_connections_from (int src_id)
	{
		return _mod_store.list_from (src_id);
	}
	std::vector<MacroConnection> get_macro_connections_from (int src_id) { return _macro_store.list_from (src_id); }
	// Hands every live modulation connection to the audio thread once more,
	// as it stands (the editor's refresh after a load), in one step that no
	// load on another thread splits. Any thread but the audio thread.
	void requeue_modulation_connections ();
	int count_modulation_connections_to (int dst_id) { return _mod_store.count_to (dst_id); }
	int count_macro_connections_to (int dst_id) { return _macro_store.count_to (dst_id); }
	std::vector<ModulationConnection> use_modulation_connection_set () { return _mod_store.list_all (); }
	std::vector<MacroConnection> use_macro_connection_set () { return _macro_store.list_all (); }
	ModStore &use_modulation_store () noexcept { return _mod_store; }
	MacroStore &use_macro_store () noexcept { return _macro_store; }

	// The open editor shows every engine value again: at once on the message
	// thread, at its next timer tick from any other. Nothing without an editor.
	void refresh_editor ();

	// Left for the open editor by threads that may not reach it; opened and
	// closed by the editor.
	EditorMailbox &use_editor_mailbox () noexcept { return _editor_mailbox; }
	bool is_editor_open () const noexcept { return _editor_mailbox.is_open (); }

	// A load's place in the order of loads; the ticket of a read names the
	// newest load asked for by then (asks take even tickets, ascending).
	using LoadTicket = std::uint64_t;

	// A load asked for whose document is yet to be read (ask_load).
	struct AskedLoad
	{
		LoadTicket ticket = 0;
	};

	// Gives a load its place in the order of loads at the moment it is
	// asked for: a host's call, the editor's click, the block that carries a
	// MIDI program change. Its document is read after, however long that
	// takes; a LoadScope then applies it. An ask whose document does not
	// apply is left as it is: it overtakes no load. Any thread, the audio
	// thread too: it neither locks nor allocates.
	AskedLoad ask_load () noexcept;

	// A load of a whole sound (a patch file, a program, the host state) that
	// the calling thread makes while the object lives; scopes may nest.
	//
	// Loads that overlap end as one sound whole, the one asked for last: an
	// outermost scope begins once its document is read, unless a load asked
	// for later has begun already (then it is overtaken at once), waits for
	// the load under way on another thread, which gives up at its next step
	// if it was asked for earlier, and then applies its own. A loader asks
	// is_current before each step and before it names the sound, and stops
	// when it is not: the newer load sets the whole sound. So only a load
	// that will apply may begin: a loader reads and checks its document
	// first. A host state that stops still sets what only a state sets
	// (PatchDocument).
	//
	// Until the outermost one ends, a state read gives the sound as it was
	// before the first of the loads under way began, never part of each.
	// From a thread other than the message thread the open editor hears of
	// the load once, at its end, rather than value by value.
	class LoadScope
	{
	public:
		// A load asked for now.
		explicit LoadScope (DspInterface &dsp);
		// A load asked for earlier, its document now read.
		LoadScope (DspInterface &dsp, AskedLoad asked);
		// A load ranked right after the read that gave the ticket
		// (build_whole_patch): a save loading what it wrote. A load asked for
		// since then overtakes it, one asked for before does not.
		LoadScope (DspInterface &dsp, LoadTicket since);
		~LoadScope ();
		LoadScope (const LoadScope &other) = delete;
		LoadScope &operator= (const LoadScope &other) = delete;

		bool is_current () const noexcept { return _dsp.is_load_current (); }

	private:
		void begin (LoadTicket ticket);

		DspInterface &_dsp;
		DspInterface *_outer_ptr;
		LoadTicket _outer_ticket;
		bool _taken_flag = false; // an outermost scope that began
		std::unique_lock<std::mutex> _apply_lock;
	};

	// false while the calling thread's load has been overtaken by a newer
	// one (see LoadScope); true outside a load.
	bool is_load_current () const noexcept;

	// A host state's load, before it sets what only a state sets (the gains,
	// the event generator's sensitivity and density, bypass), overtaken or
	// not: true when no state asked for later has set them, and from then on
	// no state asked for earlier does. Loads take their turn in no set order
	// (an earlier one's document may take longer to read, or its thread be
	// off the processor), so an older state may come after a newer one.
	// true outside a load.
	bool claim_host_state () noexcept;

	// Patches (format in PatchDocument.h). build_patch gives the document of
	// the current sound, whole, with the author and info texts (the metadata
	// takes them when the saved file is loaded), and the ticket of the read.
	juce::var build_patch (const juce::String &author, const juce::String &info, LoadTicket *ticket_ptr = nullptr);
	void load_patch (const juce::var &doc);

	// The document of the current sound, whole (see LoadScope), and, when
	// file_ptr is given, the patch file of that sound from the same read
	// (see get_patch_file), so a save never writes one patch into another's
	// file; with ticket_ptr, the newest load asked for at the read. Any
	// thread but the audio thread.
	juce::var build_whole_patch (juce::File *file_ptr = nullptr, LoadTicket *ticket_ptr = nullptr);

	// Patch metadata. Reading a missing key creates it, empty.
	juce::String get_patch_info (const juce::String &key);
	void set_patch_info (const juce::String &key, const juce::String &val);
	juce::String get_patch_name () { return get_patch_info ("patch_name"); }
	void set_patch_name (const juce::String &name);
	void set_author (const juce::String &author) { set_patch_info ("author", author); }
	void set_folder_name (const juce::String &name) { set_patch_info ("folder_name", name); }

	// The patch file the current sound was loaded from or last saved to, or
	// the empty file (a sound from the host's state, or none yet). Every
	// load sets it: applying a document clears it, and the loaders of files
	// (programs, MIDI program changes, the patch browser) then name theirs.
	// Any thread.
	juce::File get_patch_file ();
	void set_patch_file (const juce::File &file);

	const ValueMap &use_value_map () const noexcept { return _value_map; }
	PluginEngine &use_engine () noexcept { return _engine; }
	const PluginEngine &use_engine () const noexcept { return _engine; }
	const Output *find_monitor_output (int id) const noexcept { return _engine.find_monitor_output (id); }
	juce::MidiKeyboardState &use_keyboard_state () noexcept { return *_keyboard_state_uptr; }

	// Expires when this object goes: messages posted to the editor hold it.
	std::weak_ptr<int> get_alive_token () const noexcept { return _alive_sptr; }

	// Why the settings (MIDI learns, the factory patches' version) cannot be
	// stored, in a few words for the user; empty while the last attempt
	// worked or none failed. Set by the start and by every rewrite of the
	// MIDI-learn table, on any thread but the audio thread; the open editor
	// hears of a change. Any thread.
	juce::String get_settings_problem () const;
	void set_settings_problem (const juce::String &brief);

	// MIDI learn. Message thread.
	void learn_midi (int id, double min_val, double max_val) { _midi_manager_uptr->arm_learn (id, min_val, max_val); }
	void clear_midi_assignment (int id) { _midi_manager_uptr->clear_assignment (id); }
	bool has_midi_assignment (int id) const noexcept { return _midi_manager_uptr->has_assignment (id); }
	MidiManager &use_midi_manager () noexcept { return *_midi_manager_uptr; }

	// Audio thread: the host's MIDI, once per block, then per sub-block.
	void handle_block_midi (const juce::MidiBuffer &midi, int nbr_spl)
	{
		_midi_manager_uptr->handle_block_midi (midi, nbr_spl);
	}
	void handle_subblock_midi (const juce::MidiBuffer &midi, int pos_beg, int pos_end)
	{
		_midi_manager_uptr->handle_subblock_midi (midi, pos_beg, pos_end);
	}

protected:
	// Moments at which tests hold the calling thread, standing in for the
	// scheduler (a thread that is off the processor there). Nothing happens
	// here otherwise. ticket: the load's, at the moments of a load; 0 at the
	// others.
	enum class Moment
	{
		LOAD_ASKED,          // a load has its place in the order, its document is yet to be read
		LOAD_BEGUN,          // a load counts among those under way, and is about to overtake older ones
		PROGRAM_CHANGE_READ, // the worker is about to read a MIDI program change's patch
		CONNECTIONS_RESENT,  // the live connections are about to be handed over again
		CONNECTION_SET       // a modulation connection is about to be set
	};
	virtual void reached (Moment moment, LoadTicket ticket) { juce::ignoreUnused (moment, ticket); }

	// The processor stops the host worker (finishing the settings work it
	// holds), releases the MIDI manager, then the keyboard state, before the
	// rest goes. A derived class calls it first in its destructor: the
	// worker may call its overrides until then.
	void release_midi ()
	{
		_worker_uptr->stop ();
		_midi_manager_uptr.reset ();
		_keyboard_state_uptr.reset ();
	}

private:
	// HostWorker::Handler
	void handle_request (const HostWorker::Request &req) override;

	// A value is stored, then handed over: the audio thread takes what the
	// parameter holds once it finds the mark.
	void store (int id, double val) noexcept;
	void hand_over (int id) noexcept;
	void show (int id, double val);
	void mark (int id, double val);
	void mark_modified (bool flag);

	// Audio thread: the start of every block, bypassed or not.
	bool begin_block (juce::AudioPlayHead *head_ptr);
	void follow_transport (juce::AudioPlayHead *head_ptr);

	// Audio thread: one change as the drain applies it.
	void apply_param_change (int id, double val) noexcept;
	void recompute_synced_time (int beat_id, double beats, double bpm) noexcept;
	bool is_message_thread () const;
	// A LoadScope of this object is open on the calling thread.
	bool is_loading_here () const noexcept;
	std::function<void (int, double)> make_mod_removed_fnc ();
	std::function<void (int, double)> make_macro_removed_fnc ();

	// Connection stores first: their records outlive the engine, which only
	// forgets them when it goes.
	ModStore _mod_store;
	MacroStore _macro_store;
	PluginEngine _engine;
	std::unique_ptr<HostWorker> _worker_uptr;
	std::unique_ptr<juce::MidiKeyboardState> _keyboard_state_uptr;
	std::unique_ptr<MidiManager> _midi_manager_uptr;

	nuk::sys::Mutex _info_mutex;
	std::map<juce::String, juce::String> _patch_info;
	juce::File _patch_file;

	ValueMap _value_map;
	std::vector<int> _synced_beat_id_list; // category-4 ids, ascending

	ValueHandOver _value_hand_over;

	EditorMailbox _editor_mailbox;
	HostEcho _host_echo;

	// The newest load asked for (ask_load), the newest one that began
	// (LoadScope), and the mutex that lets one load at a time apply its
	// sound.
	std::atomic<LoadTicket> _load_ticket{ 0 };
	std::atomic<LoadTicket> _begun_ticket{ 0 };
	std::mutex _apply_mutex;
	// The newest state that set what only a state sets; changed under the
	// apply mutex.
	std::atomic<LoadTicket> _host_state_ticket{ 0 };

	// Loads under way (LoadScope), and a count that moves at each one's start
	// and end, so that a state read can tell it met none. The sound and its
	// file before the first of them, taken under the mutex, which guards
	// only them.
	std::atomic<int> _nbr_loads{ 0 };
	std::atomic<std::uint64_t> _load_gen{ 0 };
	std::mutex _before_load_mutex;
	juce::var _before_load;
	juce::File _before_load_file;

	std::atomic<std::thread::id> _audio_thread_id{};

	FailureLog _failure_log;

	mutable std::mutex _settings_problem_mutex;
	juce::String _settings_problem;

	// Posted messages check it on delivery: expired once this object goes.
	std::shared_ptr<int> _alive_sptr = std::make_shared<int> (0);
};
