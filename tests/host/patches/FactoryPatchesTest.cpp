/*
 * Checks the committed factory bank in the source tree: each folder's description text and 128 x
 * 128 PNG icon, each patch's exact file text, and its root members, parameter values, modulations
 * and macros against a ParamTable. check_document collects every mismatch as a readable string, so
 * one failing patch reports all its problems at once. The other tests install the bank into
 * temporary roots and look for the default program. They also load each patch into a TestDsp and
 * compare what build_patch writes back. Finally they render each patch with every macro at 0 and
 * at 1 and bound the output peak.
 */
#include "host/HostFixture.h"

#include "engine/desc/ParamIds.h"
#include "engine/desc/ParamTable.h"
#include "engine/graph/Value.h"
#include "engine/param/ParamDescInterface.h"
#include "host/TempRoots.h"
#include "host/patches/FactoryInstaller.h"
#include "host/patches/PatchDocument.h"
#include "host/patches/PatchTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

juce::File get_committed_factory ()
{
	// The bank is read from the source tree rather than an installed copy, so the tests see
	// exactly what is committed.
	return juce::File (CINDRAVEL_SOURCE_DIR).getChildFile ("src/plugins/Cindravel/resources/factory/Factory");
}

// The order check_document requires: the first nine members must be strings, and settings comes
// last.
const char *const root_keys[] = { "dsp_version", "patch_name", "folder_name", "Macro 1", "Macro 2",
	                              "Macro 3",     "Macro 4",    "author",      "info",    "settings" };

bool is_number (const juce::var &v)
{
	// JSON integers may parse as int or int64, so all three numeric kinds count; strings and bools
	// do not.
	return v.isInt () || v.isInt64 () || v.isDouble ();
}

// Everything a patch load could drop or reject, as readable complaints.
juce::StringArray check_document (const juce::var &doc, const ParamTable &table)
{
	juce::StringArray issues;
	// The caller must pass an object, since the result of getDynamicObject is dereferenced without
	// a check.
	const auto &root = doc.getDynamicObject ()->getProperties ();
	if (root.size () != int (std::size (root_keys)))
	{
		issues.add ("root has " + juce::String (root.size ()) + " members");
	}
	// Only the common prefix is compared, so a root with too few or too many members still gets
	// positional reports without reading past either end.
	for (int i = 0; i < std::min (root.size (), int (std::size (root_keys))); ++i)
	{
		// Position matters, not just presence: member i must be named root_keys[i].
		if (root.getName (i).toString () != root_keys[i] || (i < 9 && ! root.getValueAt (i).isString ()))
		{
			issues.add ("root member " + juce::String (i) + " is " + root.getName (i).toString ());
		}
	}
	for (const char *key :
	     { "patch_name", "folder_name", "author", "info", "Macro 1", "Macro 2", "Macro 3", "Macro 4" })
	{
		// A missing key also yields an empty string, and trim makes a whitespace-only value count
		// as empty.
		if (doc[key].toString ().trim ().isEmpty ())
		{
			issues.add (juce::String ("empty ") + key);
		}
	}
	if (doc["dsp_version"].toString () != "1.0.0")
	{
		issues.add ("version " + doc["dsp_version"].toString ());
	}

	const juce::var settings = doc["settings"];
	if (! PatchText::is_object (settings))
	{
		issues.add ("no settings object");
		return issues;
	}
	const auto &props = settings.getDynamicObject ()->getProperties ();
	// One value per table entry in table order, plus two more members, expected to be the
	// modulations and macros arrays checked below.
	if (props.size () != table.get_nbr_entries () + 2)
	{
		issues.add ("settings has " + juce::String (props.size ()) + " members");
	}
	for (int pos = 0; pos < table.get_nbr_entries (); ++pos)
	{
		const auto &entry = table.use_entry (pos);
		const juce::String key (entry.id);
		// Matching is by position, so one missing or extra key shifts every later entry, and each
		// of those is reported.
		if (pos >= props.size () || props.getName (pos).toString () != key)
		{
			issues.add ("value " + key + " missing or out of order");
			continue;
		}
		const juce::var v = props.getValueAt (pos);
		// The conversion comes before the type test so x is defined for the flag check below;
		// non-numbers are still caught by is_number.
		const double x = double (v);
		// Discrete parameters must hold whole numbers: 2.5 fails because floor gives 2.
		if (! is_number (v) || ! std::isfinite (x) || x < entry.desc_ptr->get_nat_min () ||
		    x > entry.desc_ptr->get_nat_max () || (entry.desc_ptr->is_discrete () && x != std::floor (x)))
		{
			issues.add ("value " + key + " = " + v.toString ());
		}
		// A parameter with any flag set must sit at its default, since loading does not restore
		// it; tempo is the one exception.
		if (entry.desc_ptr->get_flags () != 0 && entry.id != ParamIds::_tempo && x != entry.def)
		{
			issues.add ("value " + key + " is one that patches do not restore");
		}
	}

	// Catches duplicate (source, destination) pairs. It is cleared before the macros, so a
	// modulation and a macro may share a pair.
	std::set<std::pair<int, int>> pairs;
	const auto *mods = settings["modulations"].getArray ();
	if (mods == nullptr)
	{
		issues.add ("no modulations array");
	}
	else
	{
		for (const auto &c : *mods)
		{
			const int src = int (c["source"]);
			const int dst = int (c["destination"]);
			const double amount = double (c["amount"]);
			// A source must be the first id of a modulator block: _mod_beg + 2 * _mod_nbr_param
			// passes, _mod_beg + 1 fails whenever _mod_nbr_param exceeds 1.
			const bool src_ok = src >= ParamIds::_mod_beg && src < ParamIds::_mod_end &&
			                    (src - ParamIds::_mod_beg) % ParamIds::_mod_nbr_param == 0;
			// A zero amount fails the lower bound, and so does one above 1 in magnitude.
			if (! src_ok || ! ParamIds::is_modulatable (dst) ||
			    ! (std::fabs (amount) >= 1.0 / 8388608.0 && std::fabs (amount) <= 1) ||
			    ! pairs.insert ({ src, dst }).second)
			{
				issues.add ("modulation " + juce::JSON::toString (c, true));
			}
		}
	}
	pairs.clear ();
	const auto *macros = settings["macros"].getArray ();
	if (macros == nullptr)
	{
		issues.add ("no macros array");
	}
	else
	{
		for (const auto &c : *macros)
		{
			const int src = int (c["source"]);
			const int dst = int (c["destination"]);
			const int curve = int (c["curve_type"]);
			const double amount = double (c["amount"]);
			const double lo = double (c["curve_min"]);
			const double hi = double (c["curve_max"]);
			// Curve types 0 to 4 inclusive; the curve range must be non-empty within [0, 1], so lo
			// = hi = 0.2 is rejected.
			if (! ParamIds::is_macro_val (src) || ! ParamIds::is_modulatable (dst) || curve < 0 || curve > 4 ||
			    ! (lo >= 0 && lo < hi && hi <= 1) ||
			    ! (std::fabs (amount) >= 1.0 / 8388608.0 && std::fabs (amount) <= 1) ||
			    ! pairs.insert ({ src, dst }).second)
			{
				issues.add ("macro " + juce::JSON::toString (c, true));
			}
		}
	}
	return issues;
}

// Peak of the output over two seconds of a chord at 48 kHz, every macro
// at the given position; a negative result when a sample is not finite.
double render_peak (DspInterface &dsp, double macro_pos)
{
	// Written straight into the engine values, after apply_patch has set them, so the macro
	// position overrides what the patch stored.
	for (int k = 0; k < ParamIds::_nbr_macro; ++k)
	{
		dsp.use_engine ().find_value (ParamIds::macro_val_id (k))->set_val (macro_pos);
	}
	constexpr int len = 256;
	juce::AudioBuffer<float> buf (2, len);
	double peak = 0;
	int frame = 0;
	// 48000 * 2 / 256 = 375 blocks, or 96000 frames: two seconds.
	for (int blk = 0; blk < 48000 * 2 / len; ++blk)
	{
		for (int pos = 0; pos < len; ++pos, ++frame)
		{
			// Onsets every half second for the envelopes, a chord in between.
			const double t = frame / 48000.0;
			// Restarts at 1 every half second and decays to about exp (-3.92), near 0.02, just
			// before the next onset.
			const double env = std::exp (-8 * std::fmod (t, 0.5));
			const double w = juce::MathConstants<double>::twoPi * t;
			// Three sines at 110, 165 and 440 Hz; the 0.3 scale keeps the input peak at or below
			// 0.9.
			const double x = 0.3 * env * (std::sin (110 * w) + std::sin (165 * w) + std::sin (440 * w));
			buf.setSample (0, pos, float (x));
			buf.setSample (1, pos, float (x));
		}
		// The output is read back from the same buffer, which is refilled with input for the next
		// block.
		render_block (dsp, buf);
		for (int chn = 0; chn < 2; ++chn)
		{
			for (int pos = 0; pos < len; ++pos)
			{
				const double y = buf.getSample (chn, pos);
				if (! std::isfinite (y))
				{
					// Stops at the first non-finite sample, so the callers' peak > 0.01 check
					// fails.
					return -1;
				}
				peak = std::max (peak, std::fabs (y));
			}
		}
	}
	return peak;
}

// Compact JSON of each element, sorted so two arrays compare equal whatever their order; a
// non-array gives an empty list.
juce::StringArray list_sorted (const juce::var &arr)
{
	juce::StringArray result;
	if (const auto *arr_ptr = arr.getArray ())
	{
		for (const auto &elt : *arr_ptr)
		{
			result.add (juce::JSON::toString (elt, true));
		}
	}
	result.sort (false);
	return result;
}

} // namespace

TEST (FactoryPatches, EveryCommittedPatchIsCompleteAndInRange)
{
	const juce::File factory = get_committed_factory ();
	const ParamTable table;
	const auto folders = PatchTree::list_sub_folders (factory);
	// At least four folders in the bank.
	ASSERT_GE (folders.size (), 4);

	int nbr_patches = 0;
	bool default_found = false;
	for (const auto &folder : folders)
	{
		const juce::String name = folder.getFileName ();
		// Each folder needs a non-empty description file beside it.
		EXPECT_TRUE (factory.getChildFile (name + ".txt").loadFileAsString ().trim ().isNotEmpty ()) << name;

		// A 128 x 128 PNG.
		juce::MemoryBlock png;
		ASSERT_TRUE (factory.getChildFile (name + ".png").loadFileAsData (png)) << name;
		// More than 24 bytes, so indices 16 to 23 below are in range.
		ASSERT_GT (png.getSize (), 24u);
		const auto *b = static_cast<const unsigned char *> (png.getData ());
		// Bytes 1 to 3 of a PNG signature spell "PNG".
		EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char *> (b + 1), 3), "PNG") << name;
		// The IHDR width is big-endian at bytes 16 to 19, and the height at 20 to 23.
		EXPECT_EQ ((b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19]), 128) << name;
		EXPECT_EQ ((b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23]), 128) << name;

		const auto patches = PatchTree::list_patch_files (folder);
		EXPECT_GE (patches.size (), 3) << name;
		for (const auto &file : patches)
		{
			++nbr_patches;
			const juce::String where = name + "/" + file.getFileName ();
			juce::var doc;
			ASSERT_TRUE (PatchText::read_json_file (file, doc) && PatchText::is_object (doc)) << where;

			// Exactly the plug-in's own document text: multi-line, CRLF.
			EXPECT_EQ (PatchText::to_text (doc, PatchText::LineEnd::CRLF), file.loadFileAsString ()) << where;

			const juce::StringArray issues = check_document (doc, table);
			EXPECT_TRUE (issues.isEmpty ()) << where << ": " << issues.joinIntoString ("; ");
			EXPECT_EQ (doc["patch_name"].toString (), file.getFileNameWithoutExtension ()) << where;
			EXPECT_EQ (doc["folder_name"].toString (), name) << where;
			// The default is recognised by its file name containing _default_patch.
			default_found = default_found || file.getFileName ().contains (PatchTree::_default_patch);
		}
	}
	EXPECT_GE (nbr_patches, 24);
	EXPECT_TRUE (default_found);
}

TEST (FactoryPatches, CommittedSetInstallsWithItsDefaultProgram)
{
	TempRoots tmp;
	// The committed bank becomes the install source under the temporary shared root.
	ASSERT_TRUE (get_committed_factory ().copyDirectoryTo (tmp.shared ().getChildFile ("Factory")));

	ASSERT_TRUE (FactoryInstaller::install_factory_patches ());
	const auto programs = PatchTree::list_programs ();
	// Every patch file in the source must end up as exactly one program.
	EXPECT_EQ (programs.size (), PatchTree::find_patch_files_recursive (get_committed_factory ()).size ());
	int index = -1;
	ASSERT_TRUE (PatchTree::find_default_program (index));
	EXPECT_TRUE (programs[index].getFileName ().contains ("Za dide vezorad"));
	EXPECT_TRUE (PatchTree::is_factory_patch (programs[index]));
}

TEST (FactoryPatches, EveryCommittedPatchLoadsWithNothingDropped)
{
	TempRoots tmp;
	for (const auto &file : PatchTree::find_patch_files_recursive (get_committed_factory ()))
	{
		const juce::String where = file.getFileName ();
		juce::var doc;
		ASSERT_TRUE (PatchText::read_json_file (file, doc)) << where;

		// What the plug-in holds after the load, written out again.
		TestDsp dsp;
		PatchDocument::apply_patch (dsp, doc, false);
		// Author and info are passed in from the source document, and the rest comes from the
		// engine's state after the load.
		const juce::var loaded = dsp.build_patch (doc["author"].toString (), doc["info"].toString ());

		for (const char *key : root_keys)
		{
			if (juce::String (key) != "settings")
			{
				EXPECT_EQ (loaded[key].toString (), doc[key].toString ()) << where << " " << key;
			}
		}
		const juce::var want = doc["settings"];
		const juce::var got = loaded["settings"];
		for (const auto &prop : want.getDynamicObject ()->getProperties ())
		{
			// Arrays are compared order-free through list_sorted.
			if (prop.value.isArray ())
			{
				EXPECT_EQ (list_sorted (got[prop.name]), list_sorted (prop.value))
				    << where << " " << prop.name.toString ();
				continue;
			}
			// Values pass through the host parameters' single precision.
			const double x = prop.value;
			const double y = got[prop.name];
			// Relative tolerance with a floor of 1: x = 1000 allows 0.001, and x = 0.5 allows
			// 1e-6.
			EXPECT_NEAR (y, x, 1e-6 * std::max (1.0, std::fabs (x))) << where << " value " << prop.name.toString ();
		}
	}
}

TEST (FactoryPatches, EveryCommittedPatchSoundsWithItsMacrosAnywhere)
{
	TempRoots tmp;
	for (const auto &file : PatchTree::find_patch_files_recursive (get_committed_factory ()))
	{
		juce::var doc;
		ASSERT_TRUE (PatchText::read_json_file (file, doc));
		// Both extremes of every macro together.
		for (const double macro_pos : { 0.0, 1.0 })
		{
			TestDsp dsp;
			prepare_engine (dsp);
			PatchDocument::apply_patch (dsp, doc, false);
			const double peak = render_peak (dsp, macro_pos);
			// Silence or near-silence fails, as does a peak of 8 or more; render_peak returns -1
			// for a non-finite sample, which also fails here.
			EXPECT_GT (peak, 0.01) << file.getFileName () << " with the macros at " << macro_pos;
			EXPECT_LT (peak, 8.0) << file.getFileName () << " with the macros at " << macro_pos;
		}
	}
}
