#pragma once

#include "gui/GuiPart.h"
#include "gui/displays/readers/ViewerReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Output;

// What the three viewers of a modulator page share: the picture of what the
// modulator does (the curve, which each viewer builds from its page's
// values), and over it, while the viewer runs, a thin marker at the
// modulator's live phase with a dot at its live output.
//
// Built stopped. set_running (true) looks the modulator's outputs up once it
// has an engine bridge and starts reading them 30 times a second; each
// reading repaints only the two narrow strips where the marker was and is.
//
// Message thread only (paint may run on the render thread under the
// message-thread lock). It reads the engine's outputs without locking and
// never makes the audio thread wait.
class ModulatorViewer
: public GuiPart
, public juce::Timer
{
public:
	static constexpr int _rate_hz = 30;
	static constexpr int _strip_width = 8;

	~ModulatorViewer () override;

	// true: looks the outputs up and starts, unless the viewer runs already
	// or has no bridge yet. false: stops and forgets the phase output, so the
	// marker goes.
	void set_running (bool flag);
	bool is_running () const noexcept { return _reader.get_phase_output () != nullptr; }

	// A viewer asked to run stops while the editor's window cannot be seen,
	// and starts again when it shows.
	void set_window_shown (bool flag) override;

	int get_base_id () const noexcept { return _base_id; }
	const juce::Path &get_curve () const noexcept { return _curve; }
	const ViewerReader &use_reader () const noexcept { return _reader; }

	// The modulator's output range as the curve shows it, in the 0 ... 1 of
	// its output; both 0 before the first curve.
	double get_output_min () const noexcept { return _output_min; }
	double get_output_max () const noexcept { return _output_max; }

	void paint (juce::Graphics &g) override;
	void resized () override;
	void timerCallback () override;

protected:
	// How far a curve runs on past the left and right edges, so that its
	// rounded ends stay out of sight.
	static constexpr float _tail = 50.0f;

	ModulatorViewer (const ParamMap &param_map, int base_id, ViewerReader::Scale scale, const juce::String &name);

	// The name of the base id's parameter, as the viewers are named.
	static juce::String find_param_name (const ParamMap &param_map, int base_id);

	void set_curve (const juce::Path &curve);
	void set_output_range (double lo, double hi) noexcept;
	void set_phase_offset (double ofs) noexcept { _reader.set_phase_offset (ofs); }

private:
	// Runs while asked to and shown.
	void follow_running ();

	bool _running_asked_flag = false;
	bool _window_shown_flag = true;
	int _base_id;
	ViewerReader _reader;
	juce::Path _curve;
	juce::Image _background;
	double _output_min = 0;
	double _output_max = 0;
};
