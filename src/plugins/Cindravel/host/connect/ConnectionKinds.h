/*
 * Each kind tells ConnectionStore what extra data its records and changes carry and how to copy
 * it. Modulation carries nothing, and a macro carries its curve. The store writes the extra into
 * both the record and the queued change, so the audio thread gets its own copy.
 */
#pragma once

#include "engine/connect/ConnectionChange.h"
#include "engine/connect/MacroConnection.h"
#include "engine/connect/ModulationConnection.h"
#include "engine/connect/WavePath.h"

// The two kinds of connection that ConnectionStore keeps.

struct ModulationKind
{
	// Empty, so modulation's write_extra and read_extra do nothing.
	struct Extra
	{
	};

	using Record = ModulationConnection;
	using Change = ModulationChange;

	static void write_extra (Record &, const Extra &) noexcept {}
	static void write_extra (Change &, const Extra &) noexcept {}
	static Extra read_extra (const Record &) noexcept { return Extra{}; }
	static Extra removed_extra () noexcept { return Extra{}; }
};

struct MacroKind
{
	using Extra = WavePath;
	using Record = MacroConnection;
	using Change = MacroChange;

	// The curve is copied into both the record and the change, so a saved record and a queued
	// change hold the same curve.
	static void write_extra (Record &rec, const Extra &curve) noexcept { rec.curve = curve; }
	static void write_extra (Change &chg, const Extra &curve) noexcept { chg.curve = curve; }
	static Extra read_extra (const Record &rec) noexcept { return rec.curve; }
	// A disconnected macro takes the curve of a fresh record.
	static Extra removed_extra () noexcept { return WavePath{}; }
};
