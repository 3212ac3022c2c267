#pragma once

#include "engine/desc/ParamIds.h"
#include "engine/desc/PluginDescBase.h"

// The description of the eight modulators together: entry 74 m + k is
// parameter k of modulator m (id 15 + 74 m + k). Tempo-syncable times take
// three consecutive entries: seconds, beats and their Time/Tempo switch.
class LfoModuleDesc : public PluginDescBase
{
public:
	enum Param
	{
		Param_LFO_GAIN = 0,
		Param_PERIOD_S,
		Param_PERIOD_BEATS,
		Param_PERIOD_SWITCH,
		Param_UNUSED,
		Param_WAVEFORM,
		Param_SNH,
		Param_SMOOTH,
		Param_CHAOS,
		Param_PH_DIST_AMT,
		Param_PH_DIST_OFS,
		Param_SIGN,
		Param_POLARITY,
		Param_VAR_TIME,
		Param_VAR_SHAPE,
		Param_PHASE_OFS,
		Param_NBR_STEPS,

		Param_ADSR_GAIN, // 17
		Param_ADSR_VELO_SENS,
		Param_ADSR_ATK_S,
		Param_ADSR_ATK_BEATS,
		Param_ADSR_ATK_SWITCH,
		Param_ADSR_DCY_S,
		Param_ADSR_DCY_BEATS,
		Param_ADSR_DCY_SWITCH,
		Param_ADSR_SUS_S,
		Param_ADSR_SUS_BEATS,
		Param_ADSR_SUS_SWITCH,
		Param_ADSR_SUS_LVL,
		Param_ADSR_RLS_S,
		Param_ADSR_RLS_BEATS,
		Param_ADSR_RLS_SWITCH,

		Param_EF_GAIN, // 32
		Param_EF_ATK_S,
		Param_EF_ATK_BEATS,
		Param_EF_ATK_SWITCH,
		Param_EF_DCY_S,
		Param_EF_DCY_BEATS,
		Param_EF_DCY_SWITCH,
		Param_EF_HOLD_S,
		Param_EF_HOLD_BEATS,
		Param_EF_HOLD_SWITCH,

		Param_STEP_BEG, // 42: step 0 of the sequencer
		Param_NBR_STEPS_MAX = 32,

		Param_NBR_ELT = Param_STEP_BEG + Param_NBR_STEPS_MAX // 74
	};

	enum Waveform
	{
		Waveform_SINE = 0,
		Waveform_TRIANGLE,
		Waveform_MSQUARE,
		Waveform_SAW,
		Waveform_PARABOLA,
		Waveform_N_PHASE,
		Waveform_BIPHASE,
		Waveform_VARISLOPE,
		Waveform_NOISE_FLT1,
		Waveform_NOISE_FLT2,
		Waveform_STEP_SEQ,
		Waveform_ADSR,
		Waveform_ENV_FOLLOWER,

		Waveform_NBR_ELT
	};

	enum TimeMode
	{
		TimeMode_TIME = 0,
		TimeMode_TEMPO
	};

	static_assert (Param_NBR_ELT == ParamIds::_mod_nbr_param, "");

	LfoModuleDesc ();

	// Native default of entry k (0 ... 73) of any modulator.
	static double get_default (int k) noexcept;
};
