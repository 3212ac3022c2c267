/*
 * Describes all eight modulators in one description set. The constructor walks modulator m and
 * entry k, asks make_entry for entry k's description numbered m + 1, and stores it at 74 m + k.
 * make_entry maps entries 0...41 to their LFO, ADSR and envelope-follower descriptions through
 * small helpers, and maps every entry from 42 on to a sequencer step. get_default gives the entry
 * defaults of one modulator, which all eight share.
 */
#include "engine/desc/LfoModuleDesc.h"

#include "engine/param/MapLog.h"
#include "engine/param/MapPiecewiseLinLog.h"
#include "engine/param/TplEnum.h"
#include "engine/param/TplInt.h"
#include "engine/param/TplLin.h"
#include "engine/param/TplMapped.h"

#include <cstdio>
#include <memory>

namespace
{

using DescSPtr = std::shared_ptr<ParamDescInterface>;

// Categories tagged on the seconds and beats halves of each time triple.
constexpr int _categ_s = ParamDescInterface::Categ_TIME_S;
constexpr int _categ_beats = ParamDescInterface::Categ_TIME_BEATS;

// A linear description with a display preset and optional flags; the other helpers build on it.
DescSPtr make_lin (double val_min, double val_max, const char name_0[], const char unit_0[], int number, int preset,
                   const char fmt_0[], int flags = 0)
{
	auto desc = std::make_shared<TplLin> (val_min, val_max, name_0, unit_0, number, fmt_0);
	desc->use_disp_num ().set_display (preset);
	desc->set_flags (flags);
	return desc;
}

// A 0...1 value shown as a percent.
DescSPtr make_percent (const char name_0[], int number)
{
	return make_lin (0, 1, name_0, "%", number, HelperDispNum::Preset_PERCENT, "%5.1f");
}

DescSPtr make_enum (const char items_0[], const char name_0[], int number)
{
	return std::make_shared<TplEnum> (items_0, name_0, "", number, "%s");
}

// Items Time (0) and Tempo (1), matching TimeMode_TIME and TimeMode_TEMPO.
DescSPtr make_switch (const char name_0[], int number)
{
	return make_enum ("Time\nTempo", name_0, number);
}

// Times in seconds show in milliseconds; times in beats show in beats.
DescSPtr make_pwl_time (double val_max, const char name_0[], int number, int categ)
{
	// Seconds ranges end at 5 and beats ranges at 8. Both start at 0 and get 5 segments with base
	// 2.
	const bool beat_flag = (categ == _categ_beats);
	auto desc = std::make_shared<TplMapped<MapPiecewiseLinLog>> (
	    0, val_max, name_0, beat_flag ? "beat" : "ms",
	    beat_flag ? HelperDispNum::Preset_NUMBER : HelperDispNum::Preset_MILLI, number, "%5.1f");
	desc->use_mapper ().set_points (5, 2);
	desc->set_categ (categ);
	return desc;
}

DescSPtr make_step (int mod_nbr, int step)
{
	// The longest result, for modulator 8 step 31, is about 50 characters, well within the buffer.
	// %02d pads the step, so step 5 reads 05.
	char name_0[128];
	std::snprintf (name_0, sizeof (name_0), "Mod %d S %02d\nMod %d step %02d\nMod %d Sequencer step %02d", mod_nbr,
	               step, mod_nbr, step, mod_nbr, step);
	// Steps run from -1 to 1 and default to 0 through get_default.
	return make_lin (-1, 1, name_0, "", mod_nbr, HelperDispNum::Preset_NUMBER, "%5.1f");
}

DescSPtr make_entry (int k, int n)
{
	using L = LfoModuleDesc;

	// k is an entry index from 0 to 73, and n is the 1-based modulator number passed along with
	// the names.
	switch (k)
	{
	case L::Param_LFO_GAIN:
		return make_percent ("Modulation %d Gain\nGain", n);
	case L::Param_PERIOD_S:
	{
		// Seconds period on a log scale from 0.01 to 100, shown in milliseconds.
		auto desc = std::make_shared<TplMapped<MapLog>> (0.01, 100, "Mod %d Period \nPeriod", "ms",
		                                                 HelperDispNum::Preset_MILLI, n, "%7.1f");
		desc->set_categ (_categ_s);
		return desc;
	}
	case L::Param_PERIOD_BEATS:
	{
		// Beats period on a log scale from 1/64 (0.015625) to 256 beats; its default of 14 lies
		// inside.
		auto desc = std::make_shared<TplMapped<MapLog>> (0.015625, 256, "Mod %d Period\nPeriod", "beat",
		                                                 HelperDispNum::Preset_NUMBER, n, "%5.1f");
		desc->set_categ (_categ_beats);
		return desc;
	}
	case L::Param_PERIOD_SWITCH:
		return make_switch ("Switch\nMod %d tempo swt\nMod %d tempo Switch", n);
	case L::Param_UNUSED:
		return make_lin (20, 300, "UNUSED", "", n, HelperDispNum::Preset_NUMBER, "%5.1f",
		                 ParamDescInterface::Flags_NO_RESTORE);
	case L::Param_WAVEFORM:
		return make_enum ("Sine\nTriangle\nMSquare\nSaw\nParabola\nN-Phase\nBiphase\nVarislope\n"
		                  "Noise FLT1\nNoise FLT2\nStep Seq\nADSR\nEnv Follower",
		                  "Waveform\nMod %d Waveform", n);
	case L::Param_SNH:
		return make_percent ("Mod %d Sample and Hold\nS&H", n);
	case L::Param_SMOOTH:
		return make_percent ("Smooth\nMod %d Smoothing", n);
	case L::Param_CHAOS:
		return make_percent ("Chaos\nMod %d Chaos amt\nMod %d Chaos amount", n);
	case L::Param_PH_DIST_AMT:
		return make_percent ("Dist Amnt.\nMod %d Phase dist amt\nMod %d distortion amount", n);
	case L::Param_PH_DIST_OFS:
		return make_percent ("Dist Off.\nMod %d Phase dist ofs\nMod %d distortion offset", n);
	case L::Param_SIGN:
		return make_enum ("Normal\nInvert", "Modulation %d Sign\nSign", n);
	case L::Param_POLARITY:
		return make_enum ("Bipolar\nUnipolar", "Modulation %d Po\nMod %d Polar\nPolarity", n);
	case L::Param_VAR_TIME:
		return make_percent ("Modulation %d Time\nTime", n);
	case L::Param_VAR_SHAPE:
		return make_percent ("Modulation %d Shape\nShape", n);
	case L::Param_PHASE_OFS:
	{
		// Stored as 0...1 but given a display scale of 360 under the unit deg.
		auto desc = std::make_shared<TplLin> (0, 1, "Modulation %d Phase offset\nPhase", "deg", n, "%3.0f");
		desc->use_disp_num ().set_scale (360);
		return desc;
	}
	case L::Param_NBR_STEPS:
		// Integer 2...32; 32 matches Param_NBR_STEPS_MAX, the number of step entries.
		return std::make_shared<TplInt> (2, 32, "Mod %d NS\nMod %d num steps\nNumber Steps", "", n, "%1.0f");

	case L::Param_ADSR_GAIN:
		return make_percent ("Modulation %d Gain\nGain", n);
	case L::Param_ADSR_VELO_SENS:
		return make_percent ("Velocity sensitivity\nVelo sensitivity\nVelo sens\nVel sns\nVelS\nVS", n);
	case L::Param_ADSR_ATK_S:
		return make_pwl_time (5, "Mod %d Attack time\nAttack\nAtk T\nAtkT\nAT", n, _categ_s);
	case L::Param_ADSR_ATK_BEATS:
		return make_pwl_time (8, "Mod %d Attack period\nAtk period\nAtk P\nAtkP\nAP", n, _categ_beats);
	case L::Param_ADSR_ATK_SWITCH:
		return make_switch ("Switch\nMod %d Attack swt\nAttack %d tempo Switch", n);
	case L::Param_ADSR_DCY_S:
		return make_pwl_time (5, "Mod %d Decay time\nDecay\nDcyT\nDT", n, _categ_s);
	case L::Param_ADSR_DCY_BEATS:
		return make_pwl_time (8, "Mod %d Decay period\nDcy period\nDcy P\nDcyP\nDP", n, _categ_beats);
	case L::Param_ADSR_DCY_SWITCH:
		return make_switch ("Switch\nDecay %d Decay swt\nMod %d Decay Switch", n);
	case L::Param_ADSR_SUS_S:
		return make_pwl_time (5, "Mod %d Sustain time\nSustain\nSus T\nSusT\nST", n, _categ_s);
	case L::Param_ADSR_SUS_BEATS:
		return make_pwl_time (8, "Mod %d Sustain period\nSus period\nSus P\nSusP\nSP", n, _categ_beats);
	case L::Param_ADSR_SUS_SWITCH:
		return make_switch ("Switch\nMod %d Sustain swt\nMod %d Sustain Switch", n);
	case L::Param_ADSR_SUS_LVL:
		return make_percent ("Mod %d Sustain level\nSustain Lvl", n);
	case L::Param_ADSR_RLS_S:
		return make_pwl_time (5, "Mod %d Release time\nRelease\nRls T\nRlsT\nRT", n, _categ_s);
	case L::Param_ADSR_RLS_BEATS:
		return make_pwl_time (8, "Mod %d Release period\nRls period\nRls P\nRlsP\nRP", n, _categ_beats);
	case L::Param_ADSR_RLS_SWITCH:
		return make_switch ("Switch\nMod %d Release swt\nMod %d Release Switch", n);

	case L::Param_EF_GAIN:
		// Unlike the other gains, this one reaches 4 on the percent display.
		return make_lin (0, 4, "Modulation %d Gain\nGain", "%", n, HelperDispNum::Preset_PERCENT, "%5.1f");
	case L::Param_EF_ATK_S:
		return make_pwl_time (5, "Mod %d Attack time\nAttack\nAtk T\nAtkT\nAT", n, _categ_s);
	case L::Param_EF_ATK_BEATS:
		return make_pwl_time (8, "Mod %d Attack period\nAtk period\nAtk P\nAtkP\nAP", n, _categ_beats);
	case L::Param_EF_ATK_SWITCH:
		return make_switch ("Switch\nMod %d Attack swt\nMod %d Attack Switch", n);
	case L::Param_EF_DCY_S:
		return make_pwl_time (5, "Mod %d Decay time\nDecay\nDcy T\nDcyT\nDT", n, _categ_s);
	case L::Param_EF_DCY_BEATS:
		return make_pwl_time (8, "Mod %d Decay period\nDcy period\nDcy P\nDcyP\nDP", n, _categ_beats);
	case L::Param_EF_DCY_SWITCH:
		return make_switch ("Switch\nMod %d Decay swt\nMod %d Decay Switch", n);
	case L::Param_EF_HOLD_S:
		return make_pwl_time (5, "Mod %d Hold time\nHold\nHD", n, _categ_s);
	case L::Param_EF_HOLD_BEATS:
		return make_pwl_time (8, "Mod %d Hold period\nHld period\nHld P\nHldP\nHP", n, _categ_beats);
	case L::Param_EF_HOLD_SWITCH:
		return make_switch ("Switch\nMod %d Hold swt\nMod %d Hold Switch", n);

	default:
		// Every k from Param_STEP_BEG (42) to 73 lands here as step k - 42, so steps run 0...31.
		// For example, entry 50 gives step 08.
		return make_step (n, k - L::Param_STEP_BEG);
	}
}

} // namespace

LfoModuleDesc::LfoModuleDesc ()
: PluginDescBase ("lfo", "Lfo Desc", 1, 1, 1, ParamIds::_mod_nbr_param_all)
{
	ParamDescSet &ds = use_desc_set_w ();
	// Example: m = 2, k = 5 stores the Waveform description of Mod 3 at index 153, which is id
	// 168.
	for (int m = 0; m < ParamIds::_nbr_mod; ++m)
	{
		for (int k = 0; k < Param_NBR_ELT; ++k)
		{
			ds.set_desc (0, ParamIds::mod_param_index (m, k), make_entry (k, m + 1));
		}
	}
}

double LfoModuleDesc::get_default (int k) noexcept
{
	// Sized to Param_STEP_BEG: 17 LFO, 15 ADSR and 10 envelope-follower values, in enum order.
	// Beat defaults of 8 sit at the top of their 0...8 range, and every switch starts at
	// TimeMode_TEMPO.
	static const double def_arr[Param_STEP_BEG] = {
		// LFO
		1, 1, 14, TimeMode_TEMPO, 120, Waveform_SINE, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 0, 2,
		// ADSR envelope
		1, 0, 0.01, 8, TimeMode_TEMPO, 0.1, 8, TimeMode_TEMPO, 1, 8, TimeMode_TEMPO, 0.5, 0.25, 8, TimeMode_TEMPO,
		// envelope follower
		1, 0.01, 0.015625, TimeMode_TEMPO, 0.01, 1, TimeMode_TEMPO, 0.01, 1, TimeMode_TEMPO
	};

	// Step entries 42...73 fall outside the table and get 0, the middle of their -1...1 range.
	return (k >= 0 && k < Param_STEP_BEG) ? def_arr[k] : 0;
}
