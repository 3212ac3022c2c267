/*
 * Builds the filter module's parameter descriptions and the table of their starting values. The
 * constructor fills the description set with one entry per Param value, mostly through make_pwl
 * for the piecewise-mapped ranges. get_default returns each parameter's starting value in Param
 * order. The set is keyed by the enum, so the order of the set_desc calls does not matter.
 */
#include "engine/desc/CindraveDesc.h"

#include "engine/param/MapPiecewiseLinLog.h"
#include "engine/param/MapPseudoExp.h"
#include "engine/param/Simple.h"
#include "engine/param/TplEnum.h"
#include "engine/param/TplInt.h"
#include "engine/param/TplLin.h"
#include "engine/param/TplMapped.h"

#include <memory>

namespace
{

using Pwl = TplMapped<MapPiecewiseLinLog>;

// Creates a piecewise-mapped description with number 0, then sets its segment count, base,
// category and flags. Callers pass 0 for categ and flags when they need neither.
std::shared_ptr<Pwl> make_pwl (double val_min, double val_max, int nbr_seg, double base, const char name_0[],
                               const char unit_0[], int preset, const char fmt_0[], int categ, int flags)
{
	auto desc = std::make_shared<Pwl> (val_min, val_max, name_0, unit_0, preset, 0, fmt_0);
	desc->use_mapper ().set_points (nbr_seg, base);
	desc->set_categ (categ);
	desc->set_flags (flags);
	return desc;
}

} // namespace

CindraveDesc::CindraveDesc ()
: PluginDescBase ("cdrv", "Cindrave\nCindr", 1, 1, 0, Param_NBR_ELT)
{
	ParamDescSet &ds = use_desc_set_w ();
	// Only the three gains carry this flag; every other parameter passes 0.
	constexpr int host_only = ParamDescInterface::Flags_HOST_STATE;

	ds.set_desc (
	    0, Param_GAIN_IN,
	    make_pwl (0, 4, 8, 2, "Gain input amount\nIN", "dB", HelperDispNum::Preset_DB, "%+5.1f", 0, host_only));
	ds.set_desc (
	    0, Param_GAIN_OUT,
	    make_pwl (0, 4, 8, 2, "Gain output amount\nOUT", "dB", HelperDispNum::Preset_DB, "%+5.1f", 0, host_only));
	ds.set_desc (0, Param_GAIN_DRY,
	             make_pwl (0, 4, 8, 2, "Gain Dry amount\nDRY", "dB", HelperDispNum::Preset_DB, "%+5.1f", 0, host_only));
	ds.set_desc (0, Param_BAND_DELAY,
	             std::make_shared<TplMapped<MapPseudoExp>> (-50, 50, "Band Delay Time\nBand Delay", "ms",
	                                                        HelperDispNum::Preset_NUMBER, 0, "%+5.1f"));
	// With a minimum above 0 the base does not enter the mapping.
	ds.set_desc (0, Param_CUTOFF,
	             make_pwl (40, 10240, 5, 2, "Cutoff Frequency\nCutoff", "Hz", HelperDispNum::Preset_NUMBER, "%5.0f",
	                       ParamDescInterface::Categ_FREQ_HZ, 0));
	ds.set_desc (0, Param_DISTO_GAIN,
	             make_pwl (1, 10, 8, 2, "Distortion Gain\nDisto", "dB", HelperDispNum::Preset_DB, "%+5.1f", 0, 0));
	// Items are newline-separated and indexed from 0, so PRE is 0 and POST is 1, as in the Routing
	// enum.
	ds.set_desc (0, Param_ROUTING, std::make_shared<TplEnum> ("PRE\nPOST", "Dist Routing\nRouting", "", 0, "%s"));
	ds.set_desc (0, Param_TONE, std::make_shared<Simple> ("Tone"));
	ds.set_desc (0, Param_BAND_WIDTH,
	             std::make_shared<TplLin> (1, 5, "Band Spacing Amount\nBand Width", "", 0, "%+5.1f"));
	ds.set_desc (0, Param_BAND_COUNT, std::make_shared<TplInt> (1, 16, "Number of Bands\nBand Count", "", 0, "%.0f"));
	ds.set_desc (0, Param_RESO,
	             make_pwl (1, 100, 8, 10, "Filter Resonance\nReso", "dB", HelperDispNum::Preset_DB, "%+5.1f", 0, 0));
}

double CindraveDesc::get_default (int index) noexcept
{
	// One value per Param in enum order, each inside its range: cutoff 1000 in 40...10240, band
	// width 2 in 1...5, band count 1 in 1...16.
	static const double def_arr[Param_NBR_ELT] = { 1, 1, 1, 0, 1000, 1, Routing_POST, 0.5, 2, 1, 1 };

	// An index outside 0...10, such as 11 or -1, gives 0.
	return (index >= 0 && index < Param_NBR_ELT) ? def_arr[index] : 0;
}
