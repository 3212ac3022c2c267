// Saves from the editor while a program loads on another thread (a MIDI
// program change on the host worker): what is saved is one patch whole,
// under its own name. Loads that overlap (a program load, the load of what
// a save wrote, two program loads) end as one patch whole, the one asked
// for last.

#include "BrowserFixture.h"

#include "gui/browser/PatchBrowser.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"
#include "host/patches/PatchText.h"
#include "host/patches/ProgramLoader.h"
#include "host/platform/FileAccess.h"

#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Set on the thread of a PausedLoad.
thread_local bool tl_paused_load_flag = false;

// A program load on a thread of its own that stops at its n-th value until
// the message thread first reads a file (a save reads the file it
// overwrites, and loads what it saved), then finishes before that read, so
// two loads never run at once.
class PausedLoad
{
public:
	PausedLoad (RecordingDsp &dsp, const juce::File &file, int pause_at)
	: _dsp (dsp)
	{
		_dsp.set_host_call_hook (
		    [this, pause_at]
		    {
			    if (tl_paused_load_flag && ++_nbr_calls == pause_at)
			    {
				    std::unique_lock<std::mutex> lock (_mutex);
				    _paused_flag = true;
				    _cond.notify_all ();
				    _cond.wait (lock, [this] { return _released_flag; });
			    }
		    });
		FileAccess::set_open_fault (
		    [this] (const juce::File &)
		    {
			    if (juce::MessageManager::existsAndIsCurrentThread ())
			    {
				    finish ();
			    }
			    return 0;
		    });
		_thread = std::thread (
		    [this, file]
		    {
			    tl_paused_load_flag = true;
			    const bool loaded_flag = ProgramLoader::load_patch_file (file, _dsp);
			    const std::lock_guard<std::mutex> guard (_mutex);
			    _loaded_flag = loaded_flag;
			    _done_flag = true;
			    _cond.notify_all ();
		    });
		std::unique_lock<std::mutex> lock (_mutex);
		_cond.wait (lock, [this] { return _paused_flag || _done_flag; });
	}

	~PausedLoad ()
	{
		finish ();
		FileAccess::set_open_fault ({});
		_dsp.set_host_call_hook (nullptr);
	}

	PausedLoad (const PausedLoad &other) = delete;
	PausedLoad &operator= (const PausedLoad &other) = delete;

	// Both only after finish ().
	bool was_paused () const { return _paused_flag; }
	bool is_loaded () const { return _loaded_flag; }

	// Message thread.
	void finish ()
	{
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			_released_flag = true;
		}
		_cond.notify_all ();
		if (_thread.joinable ())
		{
			_thread.join ();
		}
	}

private:
	RecordingDsp &_dsp;
	std::mutex _mutex;
	std::condition_variable _cond;
	bool _paused_flag = false;
	bool _released_flag = false;
	bool _loaded_flag = false;
	bool _done_flag = false;
	int _nbr_calls = 0;
	std::thread _thread;
};

// A program load on a thread of its own that, when hold_at is above 0,
// stops at its hold_at-th value until released, or until a load asked for
// later has begun over it.
class HeldLoad
{
public:
	HeldLoad (RecordingDsp &dsp, const juce::File &file, int hold_at)
	: _dsp (dsp)
	, _hold_at (hold_at)
	{
		_thread = std::thread (
		    [this, &dsp, file]
		    {
			    tl_held_load_ptr = this;
			    ProgramLoader::load_patch_file (file, dsp);
		    });
	}
	~HeldLoad ()
	{
		release ();
		join ();
	}
	HeldLoad (const HeldLoad &other) = delete;
	HeldLoad &operator= (const HeldLoad &other) = delete;

	// From the dsp's host call hook, on every thread.
	static void host_call ()
	{
		if (HeldLoad *load_ptr = tl_held_load_ptr; load_ptr != nullptr && ++load_ptr->_nbr_calls == load_ptr->_hold_at)
		{
			std::unique_lock<std::mutex> lock (load_ptr->_mutex);
			load_ptr->_held_flag = true;
			load_ptr->_cond.notify_all ();
			// A load that should have overtaken it and did not fails the test
			// rather than hanging it.
			const auto give_up = std::chrono::steady_clock::now () + std::chrono::seconds (20);
			while (! load_ptr->_released_flag && load_ptr->_dsp.is_load_current ())
			{
				if (std::chrono::steady_clock::now () > give_up)
				{
					ADD_FAILURE () << "a held load was neither released nor overtaken";
					break;
				}
				load_ptr->_cond.wait_for (lock, std::chrono::milliseconds (1));
			}
		}
	}

	void wait_until_held ()
	{
		std::unique_lock<std::mutex> lock (_mutex);
		_cond.wait (lock, [this] { return _held_flag; });
	}
	void release ()
	{
		{
			const std::lock_guard<std::mutex> guard (_mutex);
			_released_flag = true;
		}
		_cond.notify_all ();
	}
	void join ()
	{
		if (_thread.joinable ())
		{
			_thread.join ();
		}
	}

private:
	static thread_local HeldLoad *tl_held_load_ptr;

	DspInterface &_dsp;
	const int _hold_at;
	int _nbr_calls = 0;
	std::mutex _mutex;
	std::condition_variable _cond;
	bool _held_flag = false;
	bool _released_flag = false;
	std::thread _thread;
};

thread_local HeldLoad *HeldLoad::tl_held_load_ptr = nullptr;

// A patch document as the file holds it: parsed from its text.
juce::var read_saved (const juce::File &file)
{
	juce::var doc;
	PatchText::read_json_file (file, doc);
	return doc;
}

bool is_near (double a, double b)
{
	return std::abs (a - b) <= 1e-9 * std::max (1.0, std::abs (b));
}

} // namespace

// Two patches apart in every value a program sets, in their connections
// and in their author and info, A.cvp and B.cvp in the User bank, and each
// as a program load leaves the sound.
class RaceFixture : public BrowserFixture
{
protected:
	RaceFixture ()
	{
		for (int p = 0; p < 2; ++p)
		{
			juce::var doc =
			    juce::JSON::parse (make_patch_text ((p == 0) ? "Ann" : "Bob", (p == 0) ? "about A" : "about B", 1000));
			doc.getDynamicObject ()->setProperty ("patch_name", _patch_arr[p].getFileNameWithoutExtension ());
			juce::DynamicObject &settings = *doc["settings"].getDynamicObject ();
			for (const auto &node : dsp ().use_value_map ())
			{
				if (const ParamDescInterface *desc_ptr = dsp ().use_engine ().find_desc (node.first))
				{
					settings.setProperty (juce::String (node.first),
					                      desc_ptr->conv_nrm_to_nat ((p == 0) ? 0.25 : 0.75));
				}
			}
			auto *cnx_ptr = new juce::DynamicObject;
			cnx_ptr->setProperty ("source", (p == 0) ? 15 : 607);
			cnx_ptr->setProperty ("destination", 4);
			cnx_ptr->setProperty ("amount", 0.5);
			cnx_ptr->setProperty ("curve_max", 1.0);
			settings.setProperty ("modulations", juce::Array<juce::var> ());
			settings.setProperty ("macros", juce::Array<juce::var> ());
			settings.setProperty ((p == 0) ? "modulations" : "macros", juce::Array<juce::var>{ juce::var (cnx_ptr) });
			TempRoots::put (_patch_arr[p], juce::JSON::toString (doc));
		}
		for (const juce::File &patch : _patch_arr)
		{
			const std::size_t nbr_before = dsp ()._host_call_list.size ();
			EXPECT_TRUE (ProgramLoader::load_patch_file (patch, dsp ()));
			_nbr_values = int (dsp ()._host_call_list.size () - nbr_before);
			_whole_map[patch.getFileNameWithoutExtension ()] = current_sound ();
		}
		const juce::var &settings_a = _whole_map["A"]["settings"];
		for (const auto &prop : settings_a.getDynamicObject ()->getProperties ())
		{
			if (! prop.value.isArray () && ! is_near (prop.value, _whole_map["B"]["settings"][prop.name]))
			{
				_differ_list.push_back (prop.name);
			}
		}
		EXPECT_GT (_differ_list.size (), 500u);
	}

	juce::var current_sound ()
	{
		return juce::JSON::parse (PatchText::to_text (dsp ().build_whole_patch (), PatchText::LineEnd::LF));
	}

	// The document holds the patch of its name whole.
	void expect_whole (const juce::var &doc, const std::string &where)
	{
		const juce::String name = doc["patch_name"].toString ();
		const auto it = _whole_map.find (name);
		if (it == _whole_map.end ())
		{
			ADD_FAILURE () << where << ": a patch named " << name;
			return;
		}
		const juce::var &settings = it->second["settings"];
		int nbr_mixed = 0;
		for (const juce::Identifier &id : _differ_list)
		{
			nbr_mixed += is_near (doc["settings"][id], settings[id]) ? 0 : 1;
		}
		EXPECT_EQ (nbr_mixed, 0) << where << ": values not of " << name;
		for (const char *key_0 : { "modulations", "macros" })
		{
			const juce::var saved = doc["settings"][key_0];
			EXPECT_TRUE (saved.isArray () && saved.size () == settings[key_0].size () &&
			             (saved.size () == 0 || saved[0]["source"] == settings[key_0][0]["source"]))
			    << where << ": " << key_0 << " not of " << name;
		}
	}

	const juce::File _patch_arr[2] = { user ("Race/A.cvp"), user ("Race/B.cvp") };
	std::map<juce::String, juce::var> _whole_map;
	std::vector<juce::Identifier> _differ_list;
	int _nbr_values = 0; // set by a program load
};

TEST_F (RaceFixture, ASaveDuringAProgramLoadWritesOnePatchWholeUnderItsOwnName)
{
	const auto &patch_arr = _patch_arr;
	const int nbr_values = _nbr_values;
	enum class Save
	{
		BUTTON,
		DIALOG
	};
	const juce::File saved_by_dialog = user ("Race/Saved.cvp");
	for (const Save save : { Save::BUTTON, Save::DIALOG })
	{
		for (int from = 0; from < 2; ++from)
		{
			for (const int pause_at : { 1, nbr_values / 2, nbr_values })
			{
				const std::string where = std::string ((save == Save::BUTTON) ? "button" : "dialog") + ", from " +
				                          ((from == 0) ? "A" : "B") + ", paused at " + std::to_string (pause_at);
				ASSERT_TRUE (browser ().load_patch (patch_arr[from])) << where;
				saved_by_dialog.deleteFile ();
				{
					PausedLoad load (dsp (), patch_arr[1 - from], pause_at);
					if (save == Save::BUTTON)
					{
						EXPECT_TRUE (browser ().save_current_patch ()) << where;
					}
					else
					{
						SaveSection &dialog = save_dialog ();
						dialog.setVisible (true);
						dialog.use_folder_list ().selectRow (dialog.use_folder_model ().index_of (user ("Race")));
						dialog.use_name_editor ().setText ("Saved");
						EXPECT_TRUE (dialog.save_patch ()) << where;
					}
					load.finish ();
					EXPECT_TRUE (load.was_paused () && load.is_loaded ()) << where;
				}
				pump_messages ();
				for (const juce::File &patch : patch_arr)
				{
					const juce::var doc = read_saved (patch);
					EXPECT_EQ (doc["patch_name"].toString (), patch.getFileNameWithoutExtension ())
					    << where << ": in " << patch.getFileName ();
					expect_whole (doc, where + ": " + patch.getFileName ().toStdString ());
				}
				if (save == Save::DIALOG)
				{
					expect_whole (read_saved (saved_by_dialog), where + ": Saved.cvp");
				}
			}
		}
	}
}

// Loads that overlap end as one patch whole, the newer one, named after its
// file: a program load asked for while another applies its values; a
// program load asked for after a save read the sound, before or while the
// save loads what it wrote (the save's load then does nothing, or gives up);
// a save made while a program loads, or after a program load was asked for
// whose patch is read later (the save is the newer). A save whose
// load does not take place leaves the sound's author and info alone; a load
// asked for after its read that applies nothing leaves it to take place.
TEST_F (RaceFixture, LoadsThatOverlapEndAsTheNewerPatchWhole)
{
	enum class Race
	{
		TWO_PROGRAMS,          // a program load holds, another is asked for
		PROGRAM_BEFORE_RELOAD, // asked for between a save's read and its load
		PROGRAM_DURING_RELOAD, // asked for while the save loads what it wrote
		SAVE_DURING_PROGRAM,   // the save reads and writes while a program loads
		ASKED_BEFORE_SAVE,     // a program load asked for before the save's read, its patch read after
		FAILED_BEFORE_RELOAD   // between a save's read and its load, a load whose file is gone
	};
	enum class Save
	{
		BUTTON,
		DIALOG
	};
	struct Sound
	{
		const char *name;
		const char *author;
		const char *info;
	};
	const juce::File saved_by_dialog = user ("Race/Saved.cvp");
	const auto hold_where_asked = [] { HeldLoad::host_call (); };
	dsp ().set_host_call_hook (hold_where_asked);
	for (const Race race : { Race::TWO_PROGRAMS, Race::PROGRAM_BEFORE_RELOAD, Race::PROGRAM_DURING_RELOAD,
	                         Race::SAVE_DURING_PROGRAM, Race::ASKED_BEFORE_SAVE, Race::FAILED_BEFORE_RELOAD })
	{
		for (const Save save : { Save::BUTTON, Save::DIALOG })
		{
			if (race == Race::TWO_PROGRAMS && save == Save::DIALOG)
			{
				continue; // no save there
			}
			for (const int hold_at : { 1, _nbr_values / 2 })
			{
				if ((race == Race::ASKED_BEFORE_SAVE || race == Race::FAILED_BEFORE_RELOAD) && hold_at != 1)
				{
					continue; // nothing holds there
				}
				const std::string where = "race " + std::to_string (int (race)) +
				                          ((save == Save::BUTTON) ? ", button" : ", dialog") + ", held at " +
				                          std::to_string (hold_at);
				ASSERT_TRUE (browser ().load_patch (_patch_arr[0])) << where;
				dsp ().set_patch_info ("info", "before");
				saved_by_dialog.deleteFile ();
				const auto run_save = [&]
				{
					if (save == Save::BUTTON)
					{
						EXPECT_TRUE (browser ().save_current_patch ()) << where;
						return;
					}
					SaveSection &dialog = save_dialog ();
					dialog.setVisible (true);
					dialog.use_folder_list ().selectRow (dialog.use_folder_model ().index_of (user ("Race")));
					dialog.use_name_editor ().setText ("Saved");
					dialog.use_author_editor ().setText ("Dan");
					dialog.use_info_editor ().setText ("typed");
					EXPECT_TRUE (dialog.save_patch ()) << where;
				};
				// The save, with what happens when it writes, between its read
				// and its load of what it wrote.
				const auto run_save_writing = [&] (const std::function<void ()> &at_write)
				{
					FileAccess::set_temp_name_fault (
					    [&at_write] (const juce::File &tmp)
					    {
						    at_write ();
						    return tmp;
					    });
					run_save ();
					FileAccess::set_temp_name_fault ({});
				};
				const Sound saved =
				    (save == Save::BUTTON) ? Sound{ "A", "Ann", "about A" } : Sound{ "Saved", "Dan", "typed" };

				Sound expected{ "B", "Bob", "before" };
				std::unique_ptr<HeldLoad> load_uptr;
				switch (race)
				{
				case Race::TWO_PROGRAMS:
				{
					// The older load goes on once the newer one has begun.
					HeldLoad older (dsp (), _patch_arr[1], hold_at);
					older.wait_until_held ();
					HeldLoad newer (dsp (), _patch_arr[0], 0);
					newer.join ();
					older.join ();
					expected = { "A", "Ann", "before" };
					break;
				}
				case Race::PROGRAM_BEFORE_RELOAD:
					// The save writes after its read: the program load asked
					// for there holds part way while the save goes on.
					run_save_writing (
					    [&]
					    {
						    if (load_uptr == nullptr)
						    {
							    load_uptr = std::make_unique<HeldLoad> (dsp (), _patch_arr[1], hold_at);
							    load_uptr->wait_until_held ();
						    }
					    });
					ASSERT_NE (load_uptr, nullptr) << where;
					load_uptr->release ();
					load_uptr->join ();
					break;
				case Race::PROGRAM_DURING_RELOAD:
				{
					// The save's load of what it wrote is the message thread's
					// only one: at its hold_at-th value, a program load is
					// asked for, and begins.
					int nbr_calls = 0;
					dsp ().set_host_call_hook (
					    [&]
					    {
						    if (juce::MessageManager::existsAndIsCurrentThread () && ++nbr_calls == hold_at)
						    {
							    load_uptr = std::make_unique<HeldLoad> (dsp (), _patch_arr[1], 0);
							    const auto give_up = std::chrono::steady_clock::now () + std::chrono::seconds (20);
							    while (dsp ().is_load_current ())
							    {
								    if (std::chrono::steady_clock::now () > give_up)
								    {
									    ADD_FAILURE () << where << ": the program load never overtook the save's";
									    break;
								    }
								    std::this_thread::yield ();
							    }
						    }
					    });
					run_save ();
					dsp ().set_host_call_hook (hold_where_asked);
					ASSERT_NE (load_uptr, nullptr) << where;
					load_uptr->join ();
					break;
				}
				case Race::SAVE_DURING_PROGRAM:
					// The program load holds until the save, having read the
					// sound from before it, writes.
					load_uptr = std::make_unique<HeldLoad> (dsp (), _patch_arr[1], hold_at);
					load_uptr->wait_until_held ();
					run_save_writing (
					    [&]
					    {
						    load_uptr->release ();
						    load_uptr->join ();
					    });
					expected = saved;
					break;
				case Race::ASKED_BEFORE_SAVE:
				{
					// As a MIDI program change that the worker comes to late:
					// the save is the newer.
					const DspInterface::AskedLoad asked = dsp ().ask_load ();
					run_save ();
					std::thread (
					    [&]
					    {
						    juce::var doc;
						    EXPECT_TRUE (ProgramLoader::read_patch_file (_patch_arr[1], doc)) << where;
						    const DspInterface::LoadScope scope (dsp (), asked);
						    EXPECT_FALSE (ProgramLoader::apply_patch_file (_patch_arr[1], doc, dsp ())) << where;
					    })
					    .join ();
					expected = saved;
					break;
				}
				case Race::FAILED_BEFORE_RELOAD:
					run_save_writing ([&] { EXPECT_FALSE (browser ().load_patch (user ("Race/Gone.cvp"))) << where; });
					expected = saved;
					break;
				}
				pump_messages ();

				const juce::var sound = current_sound ();
				EXPECT_EQ (sound["patch_name"].toString (), expected.name) << where;
				_whole_map["Saved"] = _whole_map["A"];
				expect_whole (sound, where);
				const juce::File file = (juce::String (expected.name) == "Saved")
				                            ? saved_by_dialog
				                            : user ("Race/" + juce::String (expected.name) + ".cvp");
				EXPECT_EQ (dsp ().get_patch_file (), file) << where;
				EXPECT_EQ (dsp ().get_patch_info ("author"), expected.author) << where;
				EXPECT_EQ (dsp ().get_patch_info ("info"), expected.info) << where;
			}
		}
	}
	dsp ().set_host_call_hook (nullptr);
}

// The editor's refresh after a load hands every live connection to the
// audio thread once more, as the bridge holds it, and sets none: a newer
// load on another thread that lands during the refresh, before the hand-over
// or where the refresh would set a connection, ends whole: no connection it
// removed comes back, and no amount it set is overwritten, in the sound,
// the engine or what a save writes.
TEST_F (RaceFixture, TheEditorsRefreshBringsBackNoConnectionANewerLoadRemoved)
{
	// C moves the cutoff from A's modulator too, by another amount.
	const juce::File patch_c = user ("Race/C.cvp");
	{
		juce::var doc = juce::JSON::parse (_patch_arr[0].loadFileAsString ());
		doc.getDynamicObject ()->setProperty ("patch_name", "C");
		doc["settings"]["modulations"][0].getDynamicObject ()->setProperty ("amount", -0.25);
		TempRoots::put (patch_c, juce::JSON::toString (doc));
		ASSERT_TRUE (ProgramLoader::load_patch_file (patch_c, dsp ()));
		_whole_map["C"] = current_sound ();
	}
	for (const juce::File &newer : { _patch_arr[1], patch_c })
	{
		const std::string where = newer.getFileName ().toStdString ();
		ASSERT_TRUE (browser ().load_patch (_patch_arr[0])) << where;
		bool refreshing_flag = false;
		bool landed_flag = false;
		int nbr_set_by_refresh = 0;
		dsp ().set_moment_hook (
		    [&] (RecordingDsp::Moment moment)
		    {
			    if (! juce::MessageManager::existsAndIsCurrentThread () || ! refreshing_flag)
			    {
				    return;
			    }
			    nbr_set_by_refresh += (moment == RecordingDsp::Moment::CONNECTION_SET) ? 1 : 0;
			    if (! landed_flag && (moment == RecordingDsp::Moment::CONNECTIONS_RESENT ||
			                          moment == RecordingDsp::Moment::CONNECTION_SET))
			    {
				    landed_flag = true;
				    HeldLoad load (dsp (), newer, 0);
				    load.join ();
			    }
		    });
		// The refresh of all controls that a load of A ends with.
		refreshing_flag = true;
		dsp ().refresh_editor ();
		refreshing_flag = false;
		dsp ().set_moment_hook (nullptr);
		pump_messages ();
		ASSERT_TRUE (landed_flag) << where;
		EXPECT_EQ (nbr_set_by_refresh, 0) << where << ": the refresh sets connections";

		const juce::var sound = current_sound ();
		EXPECT_EQ (sound["patch_name"].toString (), newer.getFileNameWithoutExtension ()) << where;
		expect_whole (sound, where);
		const juce::var mod_arr = _whole_map[newer.getFileNameWithoutExtension ()]["settings"]["modulations"];
		const auto live_list = dsp ().use_modulation_connection_set ();
		dsp ().drain_modulation_queue ();
		const auto &engine_set = dsp ().use_engine ().use_modulation_set ();
		if (int (live_list.size ()) != mod_arr.size () || engine_set.size () != mod_arr.size ())
		{
			ADD_FAILURE () << where << ": " << live_list.size () << " live and " << engine_set.size ()
			               << " engine connections";
			continue;
		}
		for (int k = 0; k < mod_arr.size (); ++k)
		{
			EXPECT_EQ (live_list[std::size_t (k)].amount, double (mod_arr[k]["amount"])) << where;
			EXPECT_EQ (engine_set.begin ()[k].amount, double (mod_arr[k]["amount"])) << where;
		}
	}
}
