/*
 * Tests the graph's nodes: `Value` (control-rate in `cr`, audio-rate at top level), plain
 * `Processor` wiring through a do-nothing subclass, the shared silent output and the `cr::cst`
 * constants. A `Value` keeps a value, a mod sum and a macro sum, and publishes them on outputs 0,
 * 1 and 2. `process` writes the value over the block and clears the kept sums. The `Processor`
 * tests check how inputs bind to other nodes' outputs, how the input and output lists grow with
 * null gaps, the index errors, and how the control-rate flag and buffer length limit the block
 * size.
 */
#include "engine/graph/Processor.h"
#include "engine/graph/Value.h"
#include "engine/graph/ValueConstants.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

namespace
{

// Its `do_process` is empty, so the tests exercise only the base class's wiring, block size and
// control-rate handling.
class TestNode : public Processor
{
public:
	// The control-rate flag defaults to false, so a node starts at a 256-frame block, as the
	// `ProcessorNode` test checks.
	TestNode (int nbr_in, int nbr_out, bool cr_flag = false)
	: Processor (nbr_in, nbr_out, cr_flag)
	{
	}

protected:
	void do_process () noexcept override {}
};

} // namespace

// A fresh control-rate value has one input, bound to the silent output, and three outputs of
// length 1, each owned by the value.
TEST (ValueNode, ControlRateValueStartsWithItsValueAndZeroSums)
{
	cr::Value v (0.25);
	EXPECT_EQ (v.get_val (), 0.25);
	EXPECT_EQ (v.get_mod (), 0);
	EXPECT_EQ (v.get_macro (), 0);
	EXPECT_EQ (v.get_nbr_inputs (), 1);
	ASSERT_EQ (v.get_nbr_outputs (), 3);
	for (int i = 0; i < 3; ++i)
	{
		EXPECT_EQ (v.get_output (i)->get_length (), 1);
		EXPECT_EQ (v.get_output (i)->get_owner (), &v);
	}
	EXPECT_EQ (v.get_block_size (), 1);
	EXPECT_TRUE (v.is_control_rate ());
	EXPECT_EQ (v.get_output (0)->read (), 0.25);
	EXPECT_TRUE (v.use_input (0)->is_silent ());
}

// `set_mod` and `set_macro` write through to outputs 1 and 2 at once. `process` zeroes only the
// kept sums, so the outputs still read 0.4 and -0.3 afterwards.
TEST (ValueNode, ProcessClearsSumsButOutputsKeepLastWrittenSums)
{
	cr::Value v (1.0);
	v.set_mod (0.4);
	v.set_macro (-0.3);
	EXPECT_EQ (v.get_output (1)->read (), 0.4);
	EXPECT_EQ (v.get_output (2)->read (), -0.3);
	v.set_val (2.5);
	v.process ();
	EXPECT_EQ (v.get_mod (), 0);
	EXPECT_EQ (v.get_macro (), 0);
	EXPECT_EQ (v.get_output (1)->read (), 0.4);
	EXPECT_EQ (v.get_output (2)->read (), -0.3);
	EXPECT_EQ (v.get_output (0)->read (), 2.5);
	EXPECT_EQ (v.get_val (), 2.5);
}

// The engine reads and writes its values through the final class, the
// host binding and the editor through the base: both must be one value.
TEST (ValueNode, FinalAndBaseAccessorsShareOneValueAndSkipMissingOutputs)
{
	cr::Value v (1.0);
	::Value &base = v;
	v.set_mod (0.4);
	base.set_macro (-0.3);
	EXPECT_EQ (base.get_mod (), 0.4);
	EXPECT_EQ (v.get_macro (), -0.3);
	EXPECT_EQ (v.get_output (1)->read (), 0.4);
	EXPECT_EQ (v.get_output (2)->read (), -0.3);
	base.set_val (2.5);
	EXPECT_EQ (v.get_val (), 2.5);

	// Without outputs the sums are still kept.
	v.release_io ();
	v.set_mod (0.7);
	v.set_macro (0.1);
	EXPECT_EQ (base.get_mod (), 0.7);
	EXPECT_EQ (base.get_macro (), 0.1);
	// `clear_sums` zeroes the sums kept by the value itself, even with no outputs attached.
	v.clear_sums ();
	EXPECT_EQ (v.get_mod (), 0);
	EXPECT_EQ (base.get_macro (), 0);

	// Outputs handed in later, or replaced, take the sums from then on;
	// an emptied entry takes nothing.
	cr::Output out_arr[4];
	// `add_output` appends in order, so entries 0, 1 and 2 take the value, the mod and the macro.
	for (int k = 0; k < 3; ++k)
	{
		v.add_output (&out_arr[k]);
	}
	v.set_mod (0.2);
	v.set_macro (0.6);
	EXPECT_EQ (out_arr[1].read (), 0.2);
	EXPECT_EQ (out_arr[2].read (), 0.6);
	// Once entry 1 is replaced, the mod goes to `out_arr[3]` and `out_arr[1]` keeps its old 0.2.
	// With entry 2 null, the macro is still kept as 0.9 but reaches no output.
	v.set_output (&out_arr[3], 1);
	v.set_output (nullptr, 2);
	v.set_mod (-0.5);
	v.set_macro (0.9);
	EXPECT_EQ (out_arr[3].read (), -0.5);
	EXPECT_EQ (out_arr[1].read (), 0.2);
	EXPECT_EQ (out_arr[2].read (), 0.6);
	EXPECT_EQ (v.get_macro (), 0.9);
}

TEST (ValueNode, AudioRateValueFillsWholeBufferOnSetAndBlockOnProcess)
{
	// Passing false makes the value audio-rate: a 256-frame block, and `set_val` fills every
	// frame.
	Value v (0.5, false);
	EXPECT_EQ (v.get_block_size (), 256);
	const Output &out = *v.get_output (0);
	ASSERT_EQ (out.get_length (), 256);
	EXPECT_EQ (out.read (255), 0.5);

	v.set_val (3);
	EXPECT_EQ (out.read (0), 3);
	EXPECT_EQ (out.read (255), 3);

	v.set_block_size (16);
	// Only process (not set_val) is bounded by the block size: write a
	// marker past the block directly and check process leaves it.
	v.get_output (0)->write (-1, 16);
	// `process` writes 3 to frames 0 to 15 only, so the marker at frame 16 survives.
	v.process ();
	EXPECT_EQ (out.read (15), 3);
	EXPECT_EQ (out.read (16), -1);
}

TEST (ProcessorNode, ControlRateFlagPinsBlockSizeToOne)
{
	TestNode n (0, 1);
	EXPECT_EQ (n.get_block_size (), 256);
	EXPECT_EQ (n.get_sample_freq (), 44100);
	// The order matters here: turning control rate off leaves the block size at 1 until it is set
	// again.
	n.set_control_rate (true);
	EXPECT_EQ (n.get_block_size (), 1);
	n.set_block_size (64);
	EXPECT_EQ (n.get_block_size (), 1);
	n.set_control_rate (false);
	EXPECT_EQ (n.get_block_size (), 1);
	n.set_block_size (64);
	EXPECT_EQ (n.get_block_size (), 64);
	// Never beyond what the output buffers hold.
	n.set_block_size (1000);
	EXPECT_EQ (n.get_block_size (), 256);
}

TEST (ProcessorNode, ConnectOutputBindsFreeCellsThenAppendsOwnedCell)
{
	TestNode src (0, 1);
	src.get_output (0)->fill (0.75);
	TestNode dst (2, 0);
	EXPECT_EQ (dst.use_input (0)->read (), 0);
	EXPECT_EQ (dst.use_input (1)->read (100), 0);

	// Binding a processor fills only the first free input, so input 1 stays silent. With no free
	// input left, the third connect appends a new cell, taking the count from 2 to 3.
	dst.connect_output (src);
	EXPECT_EQ (dst.use_input (0)->read (), 0.75);
	EXPECT_TRUE (dst.use_input (1)->is_silent ());
	dst.connect_output (*src.get_output (0));
	EXPECT_EQ (dst.use_input (1)->read (), 0.75);
	dst.connect_output (src);
	ASSERT_EQ (dst.get_nbr_inputs (), 3);
	EXPECT_EQ (dst.use_input (2)->read (), 0.75);

	dst.release_io ();
	EXPECT_EQ (dst.get_nbr_inputs (), 0);
	EXPECT_EQ (dst.get_nbr_outputs (), 0);
}

TEST (ProcessorNode, DisconnectProcessorUnbindsOnlyThatNodesReaders)
{
	TestNode a (0, 2);
	TestNode b (0, 1);
	TestNode dst (3, 0);
	dst.connect_input (*a.get_output (0), 0);
	dst.connect_input (*a.get_output (1), 1);
	dst.connect_input (b, 2);
	// Only inputs whose source belongs to `a` are unbound; `b`'s reader on input 2 stays.
	dst.disconnect_processor (a);
	EXPECT_TRUE (dst.use_input (0)->is_silent ());
	EXPECT_TRUE (dst.use_input (1)->is_silent ());
	EXPECT_EQ (&dst.use_input (2)->use_src (), b.get_output (0));

	dst.disconnect_output (*b.get_output (0));
	EXPECT_TRUE (dst.use_input (2)->is_silent ());
}

TEST (ProcessorNode, InputIndexErrorsAndListGrowth)
{
	TestNode src (0, 1);
	TestNode n (1, 1);
	// Indices outside 0 to nbr_inputs - 1 throw `std::out_of_range`. So does connecting to a node
	// with no inputs, or from one with no outputs.
	EXPECT_THROW (n.connect_input (src, 1), std::out_of_range);
	EXPECT_THROW (n.disconnect_input (1), std::out_of_range);
	EXPECT_THROW (n.connect_input (src, -1), std::out_of_range);
	TestNode none (0, 0);
	EXPECT_THROW (none.connect_input (src), std::out_of_range);
	EXPECT_THROW (none.disconnect_input (0), std::out_of_range);
	EXPECT_THROW (n.connect_input (none), std::out_of_range);

	Output o;
	// Setting past the end grows the list to index + 1 and fills the gap with null entries. An
	// output handed in this way gets no owner.
	n.set_output (&o, 3);
	ASSERT_EQ (n.get_nbr_outputs (), 4);
	EXPECT_EQ (n.get_output (1), nullptr);
	EXPECT_EQ (n.get_output (2), nullptr);
	EXPECT_EQ (n.get_output (3), &o);
	EXPECT_EQ (o.get_owner (), nullptr);

	Input cell;
	n.set_input (&cell, 2);
	ASSERT_EQ (n.get_nbr_inputs (), 3);
	EXPECT_EQ (n.use_input (1), nullptr);
	n.disconnect_input (1); // an empty entry stays empty
	EXPECT_EQ (n.use_input (1), nullptr);
	// connect_output skips empty entries and finds the handed-in cell.
	n.connect_output (src);
	n.connect_output (src);
	EXPECT_EQ (&cell.use_src (), src.get_output (0));
}

TEST (SilentOutput, IsSharedConstAndReadsZeros)
{
	// Every unconnected input reads one const silent output, and processing a value never writes
	// into it.
	static_assert (std::is_same<decltype (Output::use_silent ()), const Output &>::value, "");
	static_assert (std::is_same<decltype (std::declval<Input> ().use_src ()), const Output &>::value, "");
	const Output &s = Output::use_silent ();
	EXPECT_EQ (s.get_length (), 256);
	EXPECT_EQ (s.get_owner (), nullptr);
	cr::Value a (5);
	cr::Value b (7);
	EXPECT_EQ (&a.use_input (0)->use_src (), &s);
	EXPECT_EQ (&b.use_input (0)->use_src (), &s);
	a.process ();
	for (int i = 0; i < s.get_length (); ++i)
	{
		ASSERT_EQ (s.read (i), 0);
	}
}

TEST (ValueNode, ConstantsFeedInputs)
{
	TestNode n (0, 0);
	// The constants are control-rate values, and each connect appends an input reading one of
	// them.
	n.connect_output (cr::cst::_two_pi);
	n.connect_output (cr::cst::_minus_one);
	EXPECT_DOUBLE_EQ (n.use_input (0)->read (), 2 * 3.141592653589793);
	EXPECT_EQ (n.use_input (1)->read (), -1);
	EXPECT_EQ (cr::cst::_half.get_val (), 0.5);
	EXPECT_EQ (cr::cst::_zero.get_output (0)->read (), 0);
	EXPECT_EQ (cr::cst::_one.get_output (0)->read (), 1);
	EXPECT_EQ (cr::cst::_two.get_output (0)->read (), 2);
	EXPECT_DOUBLE_EQ (cr::cst::_pi.get_output (0)->read (), 3.141592653589793);
}
