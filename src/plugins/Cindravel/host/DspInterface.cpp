#include "host/DspInterface.h"

#include "host/GuiInterface.h"
#include "host/ValueBridge.h"
#include "host/patches/FactoryInstaller.h"
#include "host/patches/PatchDocument.h"

#include "engine/HostBuffer.h"
#include "engine/desc/ParamIds.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

// The instance whose LoadScope is open on this thread, if any, and the
// ticket of its outermost one.
thread_local DspInterface *tl_loading_ptr = nullptr;
thread_local DspInterface::LoadTicket tl_load_ticket = 0;

} // namespace

DspInterface::ValueChangedCallback::ValueChangedCallback (DspInterface &dsp, int id, double val)
: _alive (dsp._alive_sptr)
, _dsp (dsp)
, _id (id)
, _val (val)
{
}

void DspInterface::ValueChangedCallback::messageCallback ()
{
	if (_alive.expired ())
	{
		return;
	}
	if (GuiInterface *gui_ptr = _dsp.get_gui_interface ())
	{
		gui_ptr->set_value (_id, _val);
	}
}

DspInterface::DspInterface ()
: _mod_store (_mod_queue_capacity)
, _macro_store (_macro_queue_capacity)
, _engine ()
{
	_value_map = _engine.use_value_map ();
	for (const auto &node : _engine.use_param_map ())
	{
		const ParamDescInterface *desc_ptr = node.second.desc_ptr;
		if (desc_ptr != nullptr && desc_ptr->get_categ () == ParamDescInterface::Categ_TIME_BEATS)
		{
			_synced_beat_id_list.push_back (node.first);
		}
	}
	_worker_uptr = std::make_unique<HostWorker> (static_cast<HostWorker::Handler &> (*this));
	_keyboard_state_uptr = std::make_unique<juce::MidiKeyboardState> ();
	_midi_manager_uptr = std::make_unique<MidiManager> (*this, *_keyboard_state_uptr, *this, *_worker_uptr);

	// An installation of the factory patches leaves the MIDI-learn table
	// unloaded for this instance. No editor is there yet to hear of a
	// problem: it asks when it opens.
	juce::String problem;
	if (! FactoryInstaller::bootstrap_patch_folders (&problem))
	{
		_midi_manager_uptr->load_settings ();
	}
	const std::lock_guard<std::mutex> lock (_settings_problem_mutex);
	_settings_problem = problem;
}

DspInterface::~DspInterface ()
{
	_worker_uptr->stop ();
	_alive_sptr.reset ();
}

/*\\\ Values \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

void DspInterface::host_value_changed (int id, double val)
{
	if (_engine.find_value (id) == nullptr)
	{
		return;
	}
	store (id, val);
	hand_over (id);
	show (id, val);
	mark (id, val);
}

void DspInterface::host_value_changed_basic (int id, double val)
{
	if (_engine.find_value (id) == nullptr)
	{
		return;
	}
	store (id, val);
	hand_over (id);
	show (id, val);
}

void DspInterface::set_param_from_gui (int id, double val)
{
	if (_engine.find_value (id) == nullptr)
	{
		return;
	}
	store (id, val);
	hand_over (id);
	notify_host (id, val);
	mark (id, val);
}

void DspInterface::set_param_via_host (int id, double val)
{
	if (_engine.find_value (id) == nullptr)
	{
		return;
	}
	notify_host (id, val);
	mark (id, val);
	mark_modified (true);
}

void DspInterface::set_param_silently (int id, double val)
{
	if (_engine.find_value (id) == nullptr)
	{
		return;
	}
	store (id, val);
	hand_over (id);
}

void DspInterface::note_host_told (int id, double val) noexcept
{
	if (const ParamDescInterface *desc_ptr = _engine.find_desc (id))
	{
		_host_echo.told (id, ValueBridge::to_host_nrm (*desc_ptr, val), is_loading_here ());
	}
}

void DspInterface::midi_value_changed (int id, double val)
{
	const cr::Value *val_ptr = _engine.find_value (id);
	const ParamDescInterface *desc_ptr = _engine.find_desc (id);
	if (val_ptr == nullptr || desc_ptr == nullptr)
	{
		return;
	}
	if (is_audio_thread ())
	{
		// What the host parameter would make of the value (its
		// single-precision normalised form), without its notification,
		// which locks: the worker gives that.
		const auto to_nrm = [desc_ptr] (double x)
		{
			x = std::clamp (x, desc_ptr->get_nat_min (), desc_ptr->get_nat_max ());
			return float (std::clamp (desc_ptr->conv_nat_to_nrm (x), 0.0, 1.0));
		};
		const float nrm = to_nrm (val);
		const double cur = val_ptr->get_val ();
		const double host_nat = (to_nrm (cur) == nrm) ? cur : desc_ptr->conv_nrm_to_nat (double (nrm));
		store (id, host_nat);
		hand_over (id);
		_editor_mailbox.post_value (id, host_nat, EditorMailbox::Action_SHOW);
		mark (id, host_nat);
		// The value of the move, not the one at the worker's turn: a host
		// may by then have handed an earlier notice back to the parameter.
		_worker_uptr->post_host_notification (id, host_nat);
		return;
	}
	store (id, val);
	notify_host (id, val);
	if (is_editor_open ())
	{
		(new ValueChangedCallback (*this, id, val))->post ();
	}
	mark (id, val);
}

void DspInterface::notify_host_of_value (int id, double val)
{
	notify_host (id, val);
}

void DspInterface::handle_request (const HostWorker::Request &req)
{
	if (req.kind == HostWorker::Request::Kind::PROGRAM)
	{
		reached (Moment::PROGRAM_CHANGE_READ, req.load_ticket);
	}
	if (_midi_manager_uptr != nullptr)
	{
		_midi_manager_uptr->handle_worker_request (req);
	}
}

void DspInterface::set_host_tempo (double bpm) noexcept
{
	if (! std::isfinite (bpm) || bpm <= 0)
	{
		return;
	}
	store (ParamIds::_tempo, bpm);
	hand_over (ParamIds::_tempo);
	mark (ParamIds::_tempo, bpm);
	for (const int beat_id : _synced_beat_id_list)
	{
		const cr::Value *switch_ptr = _engine.find_value (ParamIds::beat_switch_id (beat_id));
		const cr::Value *beat_ptr = _engine.find_value (beat_id);
		if (switch_ptr != nullptr && beat_ptr != nullptr && switch_ptr->get_val () == 1.0)
		{
			recompute_synced_time (beat_id, beat_ptr->get_val (), bpm);
		}
	}
}

void DspInterface::mark_audio_thread () noexcept
{
	_audio_thread_id.store (std::this_thread::get_id (), std::memory_order_relaxed);
}

bool DspInterface::is_audio_thread () const noexcept
{
	return _audio_thread_id.load (std::memory_order_relaxed) == std::this_thread::get_id ();
}

void DspInterface::drain_param_queue () noexcept
{
	_value_hand_over.take (
	    [this] (int id)
	    {
		    if (const cr::Value *val_ptr = _engine.find_value (id))
		    {
			    apply_param_change (id, val_ptr->get_val ());
		    }
	    });
}

void DspInterface::process_block (juce::AudioBuffer<float> &buf, const juce::MidiBuffer &midi, int nbr_chn,
                                  juce::AudioPlayHead *head_ptr)
{
	juce::ScopedNoDenormals no_denormals;
	if (! begin_block (head_ptr))
	{
		return;
	}
	const int nbr_spl = buf.getNumSamples ();
	handle_block_midi (midi, nbr_spl);
	if (nbr_spl <= 0)
	{
		// Asking for the write pointers would drop the buffer's silent mark.
		return;
	}
	HostBuffer host_buf;
	host_buf.clear_flag = buf.hasBeenCleared ();
	host_buf.chn_arr = buf.getArrayOfWritePointers ();
	host_buf.nbr_chn = buf.getNumChannels ();
	_engine.render_block (host_buf, std::min (nbr_chn, host_buf.nbr_chn), nbr_spl,
	                      [this, &midi] (int pos, int len) { handle_subblock_midi (midi, pos, pos + len); });
}

void DspInterface::process_block_bypassed (const juce::MidiBuffer &midi, int nbr_spl, juce::AudioPlayHead *head_ptr)
{
	if (begin_block (head_ptr))
	{
		handle_block_midi (midi, nbr_spl);
	}
}

bool DspInterface::begin_block (juce::AudioPlayHead *head_ptr)
{
	if (_value_map.empty ())
	{
		return false;
	}
	mark_audio_thread ();
	follow_transport (head_ptr);
	drain_param_queue ();
	drain_macro_queue ();
	drain_modulation_queue ();
	return true;
}

void DspInterface::follow_transport (juce::AudioPlayHead *head_ptr)
{
	if (head_ptr == nullptr)
	{
		return;
	}
	const auto pos = head_ptr->getPosition ();
	if (! pos.hasValue ())
	{
		return;
	}
	const auto bpm = pos->getBpm ();
	const cr::Value *tempo_ptr = _engine.find_value (ParamIds::_tempo);
	if (bpm.hasValue () && tempo_ptr != nullptr && ! (*bpm == tempo_ptr->get_val ()))
	{
		set_host_tempo (*bpm);
	}
	const auto spl = pos->getTimeInSamples ();
	if (pos->getIsPlaying () && spl.hasValue ())
	{
		// The magnitude's low 32 bits: a negative position counts as far
		// from the start as a positive one.
		const juce::int64 t = *spl;
		const std::uint64_t mag = (t < 0) ? 0 - std::uint64_t (t) : std::uint64_t (t);
		_engine.set_position (std::uint32_t (mag));
	}
}

void DspInterface::store (int id, double val) noexcept
{
	if (cr::Value *val_ptr = _engine.find_value (id))
	{
		val_ptr->set_val (val);
	}
}

void DspInterface::hand_over (int id) noexcept
{
	_value_hand_over.mark (id);
	// The audio thread takes it at once, with what other threads left.
	if (is_audio_thread ())
	{
		drain_param_queue ();
	}
}

// The editor's three steps. The audio thread checks first: a host may run
// its audio on the message thread, which must not post from there either.
void DspInterface::show (int id, double val)
{
	if (! is_editor_open ())
	{
		return;
	}
	if (is_audio_thread ())
	{
		_editor_mailbox.post_value (id, val, EditorMailbox::Action_SHOW);
	}
	else if (is_message_thread ())
	{
		if (GuiInterface *gui_ptr = get_gui_interface ())
		{
			gui_ptr->set_value (id, val);
		}
	}
	else if (! is_loading_here ())
	{
		(new ValueChangedCallback (*this, id, val))->post ();
	}
}

void DspInterface::mark (int id, double val)
{
	if (! is_editor_open ())
	{
		return;
	}
	if (is_audio_thread ())
	{
		_editor_mailbox.post_value (id, val, EditorMailbox::Action_NOTIFY);
	}
	else if (is_message_thread ())
	{
		if (GuiInterface *gui_ptr = get_gui_interface ())
		{
			gui_ptr->notify_control_changed (id, val);
		}
	}
	else if (! is_loading_here ())
	{
		(new GuiInterface::NotifyControlChangedCallback (*this, id, val))->post ();
	}
}

void DspInterface::mark_modified (bool flag)
{
	if (! is_editor_open ())
	{
		return;
	}
	if (! is_audio_thread () && is_message_thread ())
	{
		if (GuiInterface *gui_ptr = get_gui_interface ())
		{
			gui_ptr->set_patch_modified (flag);
		}
	}
	else
	{
		_editor_mailbox.post_patch_modified (flag);
	}
}

juce::String DspInterface::get_settings_problem () const
{
	const std::lock_guard<std::mutex> lock (_settings_problem_mutex);
	return _settings_problem;
}

void DspInterface::set_settings_problem (const juce::String &brief)
{
	{
		const std::lock_guard<std::mutex> lock (_settings_problem_mutex);
		if (brief == _settings_problem)
		{
			return;
		}
		_settings_problem = brief;
	}
	// Posted whether or not an editor is open now, and read afresh when
	// delivered: one that opens meanwhile, or a later change, is never missed.
	const std::weak_ptr<int> alive = _alive_sptr;
	juce::MessageManager::callAsync (
	    [this, alive] ()
	    {
		    if (alive.expired ())
		    {
			    return;
		    }
		    if (GuiInterface *gui_ptr = get_gui_interface ())
		    {
			    gui_ptr->show_settings_problem (get_settings_problem ());
		    }
	    });
}

void DspInterface::refresh_editor ()
{
	if (! is_editor_open ())
	{
		return;
	}
	if (! is_audio_thread () && is_message_thread ())
	{
		if (GuiInterface *gui_ptr = get_gui_interface ())
		{
			gui_ptr->refresh ();
		}
	}
	else
	{
		_editor_mailbox.post_refresh ();
	}
}

void DspInterface::apply_param_change (int id, double val) noexcept
{
	// The macro values and the tempo go to no module: the macro stage reads
	// the macros themselves, and the tempo only serves the synced times.
	_engine.post_param (id, val);

	const ParamDescInterface *desc_ptr = _engine.find_desc (id);
	if (desc_ptr != nullptr && desc_ptr->get_categ () == ParamDescInterface::Categ_TIME_BEATS)
	{
		const cr::Value *switch_ptr = _engine.find_value (ParamIds::beat_switch_id (id));
		const cr::Value *tempo_ptr = _engine.find_value (ParamIds::_tempo);
		if (switch_ptr != nullptr && tempo_ptr != nullptr && switch_ptr->get_val () == 1.0)
		{
			recompute_synced_time (id, val, tempo_ptr->get_val ());
		}
	}
}

void DspInterface::recompute_synced_time (int beat_id, double beats, double bpm) noexcept
{
	const ParamDescInterface *desc_ptr = _engine.find_desc (beat_id);
	if (desc_ptr == nullptr)
	{
		return;
	}
	const double t_max = desc_ptr->get_nat_max ();
	const double t_min = desc_ptr->get_nat_min ();
	double t = beats * 60 / bpm;
	// No tempo (0) makes the quotient infinite or undefined: the longest time.
	if (! (bpm > 0) || ! std::isfinite (t))
	{
		t = t_max;
	}
	t = std::max (t_min, std::min (t, t_max));

	const int time_id = ParamIds::beat_time_id (beat_id);
	mark (time_id, t);
	_engine.post_param (time_id, t);
}

bool DspInterface::is_message_thread () const
{
	return juce::MessageManager::existsAndIsCurrentThread ();
}

/*\\\ Connections \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

bool DspInterface::is_valid_mod_source (int src_id) const noexcept
{
	return ParamIds::is_mod_source (src_id);
}

bool DspInterface::is_valid_macro_source (int src_id) const noexcept
{
	return ParamIds::is_macro_source (src_id);
}

bool DspInterface::is_valid_destination (int dst_id) const noexcept
{
	return _engine.find_modulatable_value (dst_id) != nullptr;
}

namespace
{

bool is_valid_curve (const WavePath &curve) noexcept
{
	return curve.curve >= 0 && curve.curve < WavePath::Curve_NBR_ELT && std::isfinite (curve.val_min) &&
	       std::isfinite (curve.val_max);
}

} // namespace

void DspInterface::set_modulation_connection (int src_id, int dst_id, double amount)
{
	if (! is_valid_mod_source (src_id) || ! is_valid_destination (dst_id) || ! std::isfinite (amount))
	{
		return;
	}
	reached (Moment::CONNECTION_SET, 0);
	_mod_store.set (src_id, dst_id, amount, ModulationKind::Extra{}, make_mod_removed_fnc ());
}

void DspInterface::set_macro_connection (int src_id, int dst_id, double amount, const WavePath &curve)
{
	if (! is_valid_macro_source (src_id) || ! is_valid_destination (dst_id) || ! std::isfinite (amount) ||
	    ! is_valid_curve (curve))
	{
		return;
	}
	_macro_store.set (src_id, dst_id, amount, curve, make_macro_removed_fnc ());
}

void DspInterface::update_modulation_connection (ModulationConnection &cnx, double amount)
{
	if (std::isfinite (amount))
	{
		_mod_store.update (cnx, amount, ModulationKind::Extra{}, make_mod_removed_fnc ());
	}
}

void DspInterface::update_macro_connection (MacroConnection &cnx, double amount, const WavePath &curve)
{
	if (std::isfinite (amount) && is_valid_curve (curve))
	{
		_macro_store.update (cnx, amount, curve, make_macro_removed_fnc ());
	}
}

void DspInterface::disconnect_modulation (ModulationConnection &cnx)
{
	update_modulation_connection (cnx, 0);
}

void DspInterface::disconnect_macro (MacroConnection &cnx)
{
	update_macro_connection (cnx, 0, WavePath{});
}

void DspInterface::clear_modulation_connections ()
{
	// The engine's own set is the audio thread's: the removals reach it
	// through the queue like any other change.
	_mod_store.clear (make_mod_removed_fnc ());
}

void DspInterface::clear_macro_connections ()
{
	_macro_store.clear (make_macro_removed_fnc ());
}

void DspInterface::requeue_modulation_connections ()
{
	reached (Moment::CONNECTIONS_RESENT, 0);
	_mod_store.requeue_live ();
}

void DspInterface::drain_macro_queue () noexcept
{
	_macro_store.drain ([this] (const MacroChange &chg) { _engine.apply_macro_change (chg); });
}

void DspInterface::drain_modulation_queue () noexcept
{
	_mod_store.drain ([this] (const ModulationChange &chg) { _engine.apply_modulation_change (chg); });
}

std::function<void (int, double)> DspInterface::make_mod_removed_fnc ()
{
	// The displayed modulation drops at once.
	return [this] (int dst_id, double amount)
	{
		if (cr::Value *val_ptr = _engine.find_modulatable_value (dst_id))
		{
			val_ptr->set_mod (amount);
		}
	};
}

std::function<void (int, double)> DspInterface::make_macro_removed_fnc ()
{
	return [this] (int dst_id, double amount)
	{
		if (cr::Value *val_ptr = _engine.find_modulatable_value (dst_id))
		{
			val_ptr->set_macro (amount);
		}
	};
}

/*\\\ Patches and metadata \\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\\*/

// The metadata takes the texts only when the saved file is loaded: a load
// asked for after this read keeps its own.
juce::var DspInterface::build_patch (const juce::String &author, const juce::String &info, LoadTicket *ticket_ptr)
{
	juce::var doc = build_whole_patch (nullptr, ticket_ptr);
	doc.getDynamicObject ()->setProperty ("author", author);
	doc.getDynamicObject ()->setProperty ("info", info);
	return doc;
}

void DspInterface::load_patch (const juce::var &doc)
{
	// Only a document that will apply may overtake a load under way.
	if (! PatchText::is_object (doc))
	{
		return;
	}
	const LoadScope scope (*this);
	PatchDocument::apply_patch (*this, doc, false);
}

// A read that met no load, from start to end, holds one sound; one that met
// a load gives the sound from before it. Loads never wait for a read. A
// load asks for its ticket before it counts itself and before it changes
// anything, so a ticket read with a sound names the loads asked for by then.
juce::var DspInterface::build_whole_patch (juce::File *file_ptr, LoadTicket *ticket_ptr)
{
	for (;;)
	{
		const std::uint64_t gen = _load_gen.load ();
		if (_nbr_loads.load () == 0)
		{
			const LoadTicket ticket = _load_ticket.load ();
			const juce::File file = get_patch_file ();
			juce::var doc = PatchDocument::build_patch_json (*this);
			if (_load_gen.load () == gen)
			{
				if (file_ptr != nullptr)
				{
					*file_ptr = file;
				}
				if (ticket_ptr != nullptr)
				{
					*ticket_ptr = ticket;
				}
				return doc;
			}
			continue;
		}
		const std::lock_guard<std::mutex> guard (_before_load_mutex);
		if (_nbr_loads.load () > 0)
		{
			if (file_ptr != nullptr)
			{
				*file_ptr = _before_load_file;
			}
			if (ticket_ptr != nullptr)
			{
				*ticket_ptr = _load_ticket.load ();
			}
			return _before_load.clone ();
		}
	}
}

// Asks take the even tickets: a save's load ranks on the odd one just after
// the read it wrote (LoadScope), without asking.
DspInterface::AskedLoad DspInterface::ask_load () noexcept
{
	const AskedLoad asked{ _load_ticket.fetch_add (2) + 2 };
	reached (Moment::LOAD_ASKED, asked.ticket);
	return asked;
}

DspInterface::LoadScope::LoadScope (DspInterface &dsp)
: LoadScope (dsp, (tl_loading_ptr == &dsp) ? AskedLoad{} : dsp.ask_load ())
{
}

DspInterface::LoadScope::LoadScope (DspInterface &dsp, AskedLoad asked)
: _dsp (dsp)
, _outer_ptr (tl_loading_ptr)
, _outer_ticket (tl_load_ticket)
{
	if (_outer_ptr == &dsp)
	{
		return; // part of the load under way on this thread
	}
	begin (asked.ticket);
}

DspInterface::LoadScope::LoadScope (DspInterface &dsp, LoadTicket since)
: _dsp (dsp)
, _outer_ptr (tl_loading_ptr)
, _outer_ticket (tl_load_ticket)
{
	if (_outer_ptr == &dsp)
	{
		return;
	}
	// A load asked for since the read has begun already: this one has
	// nothing to do and nothing to wait for, and no ticket (tickets start
	// at 1).
	if (dsp._begun_ticket.load () > since + 1)
	{
		tl_loading_ptr = &dsp;
		tl_load_ticket = 0;
		return;
	}
	begin (since + 1);
}

void DspInterface::LoadScope::begin (LoadTicket ticket)
{
	{
		const std::lock_guard<std::mutex> guard (_dsp._before_load_mutex);
		if (_dsp._nbr_loads.load () == 0)
		{
			_dsp._before_load = PatchDocument::build_patch_json (_dsp);
			_dsp._before_load_file = _dsp.get_patch_file ();
		}
		_dsp._nbr_loads.fetch_add (1);
	}
	_dsp._load_gen.fetch_add (1);
	_dsp.reached (Moment::LOAD_BEGUN, ticket);
	// Counted first: the load it overtakes may stop and end at once, and
	// reads meanwhile still give the sound from before both. One asked for
	// earlier than the newest one begun is overtaken already, and stops at
	// its first step.
	LoadTicket begun = _dsp._begun_ticket.load ();
	while (begun < ticket && ! _dsp._begun_ticket.compare_exchange_weak (begun, ticket))
	{
		continue;
	}
	_taken_flag = true;
	tl_loading_ptr = &_dsp;
	tl_load_ticket = ticket;
	// An older load on another thread gives up at its next step.
	_apply_lock = std::unique_lock<std::mutex> (_dsp._apply_mutex);
}

DspInterface::LoadScope::~LoadScope ()
{
	tl_loading_ptr = _outer_ptr;
	tl_load_ticket = _outer_ticket;
	if (! _taken_flag)
	{
		return;
	}
	_dsp._load_gen.fetch_add (1);
	{
		const std::lock_guard<std::mutex> guard (_dsp._before_load_mutex);
		if (_dsp._nbr_loads.fetch_sub (1) == 1)
		{
			_dsp._before_load = juce::var ();
			_dsp._before_load_file = juce::File ();
		}
	}
	_apply_lock.unlock ();
	_dsp.run_guarded ("Showing a loaded sound", [this] { _dsp.refresh_editor (); });
}

bool DspInterface::is_load_current () const noexcept
{
	return tl_loading_ptr != this || (tl_load_ticket != 0 && tl_load_ticket == _begun_ticket.load ());
}

bool DspInterface::claim_host_state () noexcept
{
	if (tl_loading_ptr != this)
	{
		return true; // no load to take turns with
	}
	if (tl_load_ticket == 0)
	{
		return false;
	}
	// Only the holder of the apply mutex gets here with a ticket.
	if (tl_load_ticket < _host_state_ticket.load (std::memory_order_relaxed))
	{
		return false;
	}
	_host_state_ticket.store (tl_load_ticket, std::memory_order_relaxed);
	return true;
}

bool DspInterface::is_loading_here () const noexcept
{
	return tl_loading_ptr == this;
}

juce::String DspInterface::get_patch_info (const juce::String &key)
{
	nuk::sys::CritSec cs (_info_mutex, true);
	return _patch_info[key];
}

void DspInterface::set_patch_info (const juce::String &key, const juce::String &val)
{
	nuk::sys::CritSec cs (_info_mutex, true);
	_patch_info[key] = val;
}

juce::File DspInterface::get_patch_file ()
{
	nuk::sys::CritSec cs (_info_mutex, true);
	return _patch_file;
}

void DspInterface::set_patch_file (const juce::File &file)
{
	nuk::sys::CritSec cs (_info_mutex, true);
	_patch_file = file;
}

void DspInterface::set_patch_name (const juce::String &name)
{
	set_patch_info ("patch_name", name);
	mark_modified (false);
}
