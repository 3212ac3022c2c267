#pragma once

class EventGenerator;
class LfoModuleDesc;
class Output;
class ParamStateSet;

// What a modulator and its envelopes need from the engine that builds them:
// the shared description and parameter states of all modulators, the event
// generator the ADSR envelopes listen to, and the registry maps that take
// the modulators' outputs. The engine implements it; tests use a stand-in.
//
// Everything handed out must outlive the modulators. The event generator
// keeps a pointer to each ADSR envelope and the shared states keep
// pointers to the modulators' group flags: neither may run once the
// modulators are gone.
class ModulatorHostInterface
{
public:
	ModulatorHostInterface () = default;
	virtual ~ModulatorHostInterface () = default;
	ModulatorHostInterface (const ModulatorHostInterface &) = delete;
	ModulatorHostInterface &operator= (const ModulatorHostInterface &) = delete;

	// The description of the 592 modulator parameters (74 per modulator).
	const LfoModuleDesc &use_modulator_desc () const noexcept { return do_use_modulator_desc (); }

	// The one state set that all modulators and envelopes share. It may be
	// empty: the first modulator sizes it from the description.
	ParamStateSet &use_modulator_state_set () noexcept { return do_use_modulator_state_set (); }

	EventGenerator &use_event_generator () noexcept { return do_use_event_generator (); }

	// Enter an output in the monitor map / modulation source map under id,
	// replacing any earlier entry. Called at construction only.
	void register_monitor_output (int id, const Output &output) { do_register_monitor_output (id, output); }
	void register_mod_source (int id, const Output &output) { do_register_mod_source (id, output); }

protected:
	virtual const LfoModuleDesc &do_use_modulator_desc () const noexcept = 0;
	virtual ParamStateSet &do_use_modulator_state_set () noexcept = 0;
	virtual EventGenerator &do_use_event_generator () noexcept = 0;
	virtual void do_register_monitor_output (int id, const Output &output) = 0;
	virtual void do_register_mod_source (int id, const Output &output) = 0;
};
