#include "host/patches/FactoryInstaller.h"

#include "host/patches/PatchDocument.h"
#include "host/patches/PatchTree.h"
#include "host/settings/SettingsFile.h"

namespace
{

const juce::Identifier key_dsp_version ("dsp_version");

// The patch files that an installation copies: those of the source's
// sub-folders, at any depth.
juce::Array<juce::File> find_source_patches (const juce::File &source)
{
	juce::Array<juce::File> result;
	for (const auto &folder : source.findChildFiles (juce::File::findDirectories, false, "*"))
	{
		result.addArray (PatchTree::find_patch_files_recursive (folder));
	}
	return result;
}

bool copy_into (const juce::File &file, const juce::File &dest)
{
	return dest.getParentDirectory ().createDirectory () && file.copyFileTo (dest);
}

bool fill_new_bank (const juce::File &source, const juce::File &bank, const juce::Array<juce::File> &patches)
{
	if (! bank.deleteRecursively () || ! bank.createDirectory ())
	{
		return false;
	}
	for (const auto &patch : patches)
	{
		if (! copy_into (patch, bank.getChildFile (patch.getRelativePathFrom (source))))
		{
			return false;
		}
	}
	for (const auto &file : source.findChildFiles (juce::File::findFiles, false, "*"))
	{
		if (! copy_into (file, bank.getChildFile (file.getFileName ())))
		{
			return false;
		}
	}
	return true;
}

} // namespace

bool FactoryInstaller::needs_factory_install ()
{
	const juce::var settings = SettingsFile::read_settings ();
	if (! PatchText::is_object (settings) || ! settings.hasProperty (key_dsp_version))
	{
		return true;
	}
	const juce::File shared = PatchTree::get_common_product_folder ();
	if (PatchTree::find_patch_files_recursive (shared).isEmpty ())
	{
		return true;
	}
	return PatchText::compare_versions (settings[key_dsp_version].toString (), PatchText::_dsp_version) < 0;
}

bool FactoryInstaller::bootstrap_patch_folders ()
{
	PatchTree::get_user_bank_folder ();
	if (! needs_factory_install ())
	{
		return false;
	}

	// Without a usable source nothing is installed and the version stays
	// unwritten, so that the installation happens once patches are there.
	const bool installed_flag = install_factory_patches ();
	upgrade_user_patches ();
	if (installed_flag)
	{
		SettingsFile::write_dsp_version ();
	}

	return installed_flag;
}

bool FactoryInstaller::install_factory_patches ()
{
	const juce::File source = PatchTree::get_factory_source_folder ();
	const juce::Array<juce::File> patches = find_source_patches (source);
	if (patches.isEmpty ())
	{
		return false;
	}

	const juce::File root = PatchTree::get_patch_root_folder ();
	const juce::File bank = root.getChildFile ("Factory");
	const juce::File new_bank = root.getChildFile (_temp_new_name);
	const juce::File old_bank = root.getChildFile (_temp_old_name);

	// An installation cut short between its two renames left the bank aside.
	if (! bank.exists () && old_bank.isDirectory ())
	{
		old_bank.moveFileTo (bank);
	}

	if (! fill_new_bank (source, new_bank, patches) || ! old_bank.deleteRecursively ())
	{
		new_bank.deleteRecursively ();
		return false;
	}

	if (bank.exists () && ! bank.moveFileTo (old_bank))
	{
		new_bank.deleteRecursively ();
		return false;
	}
	if (! new_bank.moveFileTo (bank))
	{
		old_bank.moveFileTo (bank);
		new_bank.deleteRecursively ();
		return false;
	}
	old_bank.deleteRecursively ();

	return true;
}

void FactoryInstaller::upgrade_user_patches ()
{
	const juce::File root = PatchTree::get_patch_root_folder ();
	for (const auto &bank : root.findChildFiles (juce::File::findDirectories, false, "*"))
	{
		const juce::Array<juce::File> files = PatchTree::find_patch_files_recursive (bank);
		if (files.isEmpty () || files.getFirst ().getParentDirectory ().getParentDirectory () != bank)
		{
			continue;
		}
		for (const auto &file : files)
		{
			juce::var doc;
			if (PatchText::read_json_file (file, doc) && PatchText::is_object (doc) && PatchText::upgrade_patch (doc))
			{
				PatchText::replace_file_text (file, PatchText::to_text (doc, PatchText::LineEnd::LF));
			}
		}
	}
}
