/*
 * Checks, at build time and at run time, the layout of the two records the engine hands to
 * modules. For ParamEvent it pins the field types, the declaration order and two type codes. For
 * ProcInfo it pins the field order and the values of a default-constructed record. A wrong type
 * fails the build through static_assert rather than failing a test.
 */
#include "engine/module/ParamEvent.h"
#include "engine/module/ProcInfo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

TEST (ModuleRecords, ParamEventFieldsInOrder)
{
	static_assert (std::is_same<decltype (ParamEvent::time), std::int32_t>::value, "");
	static_assert (std::is_same<decltype (ParamEvent::type), std::int32_t>::value, "");
	static_assert (std::is_same<decltype (ParamEvent::clean), std::uint8_t>::value, "");
	static_assert (std::is_same<decltype (ParamEvent::clear), std::uint8_t>::value, "");
	static_assert (std::is_same<decltype (ParamEvent::index), std::int32_t>::value, "");
	static_assert (std::is_same<decltype (ParamEvent::val), float>::value, "");
	// Offsets are only compared with each other, so padding between the byte-sized flags and index
	// can change without a failure. Only the order is fixed.
	EXPECT_LT (offsetof (ParamEvent, time), offsetof (ParamEvent, type));
	EXPECT_LT (offsetof (ParamEvent, type), offsetof (ParamEvent, clean));
	EXPECT_LT (offsetof (ParamEvent, clean), offsetof (ParamEvent, clear));
	EXPECT_LT (offsetof (ParamEvent, clear), offsetof (ParamEvent, index));
	EXPECT_LT (offsetof (ParamEvent, index), offsetof (ParamEvent, val));
	// The codes are compared as plain ints, so code that builds events from raw numbers keeps
	// matching the enum.
	EXPECT_EQ (int (ParamEvent::Type_SET_PARAM), 2);
	EXPECT_EQ (int (ParamEvent::Type_REQUEST), 4);
}

TEST (ModuleRecords, ProcInfoFieldsInOrderAndEmptyByDefault)
{
	EXPECT_LT (offsetof (ProcInfo, dst_arr), offsetof (ProcInfo, src_arr));
	EXPECT_LT (offsetof (ProcInfo, src_arr), offsetof (ProcInfo, sc_arr));
	EXPECT_LT (offsetof (ProcInfo, sc_arr), offsetof (ProcInfo, nbr_chn_in));
	EXPECT_LT (offsetof (ProcInfo, nbr_chn_in), offsetof (ProcInfo, nbr_chn_out));
	EXPECT_LT (offsetof (ProcInfo, nbr_chn_out), offsetof (ProcInfo, flags));
	EXPECT_LT (offsetof (ProcInfo, flags), offsetof (ProcInfo, nbr_spl));
	EXPECT_LT (offsetof (ProcInfo, nbr_spl), offsetof (ProcInfo, evt_arr));
	EXPECT_LT (offsetof (ProcInfo, evt_arr), offsetof (ProcInfo, nbr_evt));
	// A default-built record must describe a block with no events: a null array paired with a zero
	// count, and no flags set.
	const ProcInfo p;
	EXPECT_EQ (p.evt_arr, nullptr);
	EXPECT_EQ (p.nbr_evt, 0);
	EXPECT_EQ (p.flags, 0);
}
