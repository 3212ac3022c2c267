// Saves from the editor while a program loads on another thread (a MIDI
// program change on the host worker): what is saved is one patch whole,
// under its own name.

#include "BrowserFixture.h"

#include "gui/browser/PatchBrowser.h"
#include "gui/browser/SaveSection.h"
#include "gui/frame/CindraveGui.h"
#include "host/patches/PatchText.h"
#include "host/patches/ProgramLoader.h"
#include "host/platform/FileAccess.h"

#include "engine/param/ParamDescInterface.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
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
		_dsp._host_call_hook = [this, pause_at]
		{
			if (tl_paused_load_flag && ++_nbr_calls == pause_at)
			{
				std::unique_lock<std::mutex> lock (_mutex);
				_paused_flag = true;
				_cond.notify_all ();
				_cond.wait (lock, [this] { return _released_flag; });
			}
		};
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
		_dsp._host_call_hook = nullptr;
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

TEST_F (BrowserFixture, ASaveDuringAProgramLoadWritesOnePatchWholeUnderItsOwnName)
{
	// Two patches apart in every value a program sets and in their
	// connections.
	const juce::File patch_arr[2] = { user ("Race/A.cvp"), user ("Race/B.cvp") };
	for (int p = 0; p < 2; ++p)
	{
		juce::var doc = juce::JSON::parse (make_patch_text ("Ann", "race", 1000));
		doc.getDynamicObject ()->setProperty ("patch_name", patch_arr[p].getFileNameWithoutExtension ());
		juce::DynamicObject &settings = *doc["settings"].getDynamicObject ();
		for (const auto &node : dsp ().use_value_map ())
		{
			if (const ParamDescInterface *desc_ptr = dsp ().use_engine ().find_desc (node.first))
			{
				settings.setProperty (juce::String (node.first), desc_ptr->conv_nrm_to_nat ((p == 0) ? 0.25 : 0.75));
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
		TempRoots::put (patch_arr[p], juce::JSON::toString (doc));
	}

	// The two sounds as a program load leaves them, and how many values it
	// sets.
	std::map<juce::String, juce::var> whole_map;
	int nbr_values = 0;
	for (const juce::File &patch : patch_arr)
	{
		const std::size_t nbr_before = dsp ()._host_call_list.size ();
		ASSERT_TRUE (ProgramLoader::load_patch_file (patch, dsp ()));
		nbr_values = int (dsp ()._host_call_list.size () - nbr_before);
		whole_map[patch.getFileNameWithoutExtension ()] =
		    juce::JSON::parse (PatchText::to_text (dsp ().build_whole_patch (), PatchText::LineEnd::LF));
	}
	std::vector<juce::Identifier> differ_list;
	const juce::var &settings_a = whole_map["A"]["settings"];
	for (const auto &prop : settings_a.getDynamicObject ()->getProperties ())
	{
		if (! prop.value.isArray () && ! is_near (prop.value, whole_map["B"]["settings"][prop.name]))
		{
			differ_list.push_back (prop.name);
		}
	}
	ASSERT_GT (differ_list.size (), 500u);

	// The document holds the patch of its name whole.
	const auto expect_whole = [&] (const juce::var &doc, const std::string &where)
	{
		const juce::String name = doc["patch_name"].toString ();
		const auto it = whole_map.find (name);
		if (it == whole_map.end ())
		{
			ADD_FAILURE () << where << ": a patch named " << name;
			return;
		}
		const juce::var &settings = it->second["settings"];
		int nbr_mixed = 0;
		for (const juce::Identifier &id : differ_list)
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
	};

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
