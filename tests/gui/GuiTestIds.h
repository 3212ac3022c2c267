/*
 * Test-side names for the parameters the editor tests use, each turned into the id the controls
 * and the recording engine share: the main ones through dsp_id, the first modulation module's
 * (index 0) through mod_id.
 */
#pragma once

#include "engine/desc/CindraveDesc.h"
#include "engine/desc/LfoModuleDesc.h"
#include "engine/desc/ParamIds.h"

// The parameters the editor's tests move most.
inline const int _cutoff = ParamIds::dsp_id (CindraveDesc::Param_CUTOFF);
inline const int _reso = ParamIds::dsp_id (CindraveDesc::Param_RESO);
inline const int _tone = ParamIds::dsp_id (CindraveDesc::Param_TONE);
inline const int _routing = ParamIds::dsp_id (CindraveDesc::Param_ROUTING);
inline const int _lfo_gain = ParamIds::mod_id (0, LfoModuleDesc::Param_LFO_GAIN);
inline const int _lfo_period = ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_S);
inline const int _lfo_switch = ParamIds::mod_id (0, LfoModuleDesc::Param_PERIOD_SWITCH);
inline const int _waveform = ParamIds::mod_id (0, LfoModuleDesc::Param_WAVEFORM);
