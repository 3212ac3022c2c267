/*
 * Checks that ParamEventList queues set-parameter events for one module and drops indices outside
 * it. The events are read through a ProcInfo that stays the same object across posts and clears.
 * Once the list is full, it is compacted to the last value of each index, kept in order of first
 * post.
 */
#include "engine/ParamEventList.h"

#include <gtest/gtest.h>

TEST (ParamEventList, PostsSetEventsInOrderAndDescribesThemInItsProcInfo)
{
	ParamEventList list (11, 64);
	// The reference is taken once. The later checks rely on the list updating this same ProcInfo.
	const ProcInfo &proc = list.use_proc_info ();
	EXPECT_EQ (proc.evt_arr, nullptr);
	EXPECT_EQ (proc.nbr_evt, 0);

	list.post (4, 0.25f);
	list.post (9, 0.5f);
	list.post (11, 0.5f); // outside the module
	list.post (-1, 0.5f);
	ASSERT_EQ (proc.nbr_evt, 2);
	ASSERT_NE (proc.evt_arr, nullptr);
	EXPECT_EQ (proc.evt_arr[0]->type, ParamEvent::Type_SET_PARAM);
	EXPECT_EQ (proc.evt_arr[0]->time, 0);
	EXPECT_EQ (proc.evt_arr[0]->index, 4);
	EXPECT_EQ (proc.evt_arr[0]->val, 0.25f);
	EXPECT_EQ (proc.evt_arr[1]->index, 9);

	list.clear ();
	EXPECT_EQ (proc.evt_arr, nullptr);
	EXPECT_EQ (proc.nbr_evt, 0);
}

TEST (ParamEventList, FullListKeepsTheLastValueOfEveryIndexInOrder)
{
	ParamEventList list (3, 4);
	// The capacity is read back rather than taken from the constructor argument.
	const int cap = list.get_capacity ();
	// Fill with repeats of index 0 and 1, then overflow with index 2.
	for (int k = 0; k < cap; ++k)
	{
		// Even k go to index 0 and odd k go to index 1.
		list.post (k & 1, float (k));
	}
	list.post (2, 100.f);

	const ProcInfo &proc = list.use_proc_info ();
	ASSERT_EQ (proc.nbr_evt, 3);
	EXPECT_EQ (proc.evt_arr[0]->index, 0);
	// For a capacity of 4, index 0 ends at 2, which is cap - 2, and index 1 ends at 3, which is
	// cap - 1.
	EXPECT_EQ (proc.evt_arr[0]->val, float (cap - 2));
	EXPECT_EQ (proc.evt_arr[1]->index, 1);
	EXPECT_EQ (proc.evt_arr[1]->val, float (cap - 1));
	EXPECT_EQ (proc.evt_arr[2]->index, 2);
	EXPECT_EQ (proc.evt_arr[2]->val, 100.f);
}
