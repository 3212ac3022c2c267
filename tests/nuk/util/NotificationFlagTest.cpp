#include "nuk/util/NotificationFlag.h"
#include "nuk/util/NotificationFlagCascadeMulti.h"
#include "nuk/util/NotificationFlagCascadeSingle.h"
#include "nuk/util/ObservableInterface.h"
#include "nuk/util/ObserverInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace nuk::util;

// Logs who was notified, by whom, in order.
struct Call
{
	std::string name;
	const ObservableInterface *subject_ptr;
};

class RecordingObserver : public ObserverInterface
{
public:
	RecordingObserver (std::string name, std::vector<Call> &log)
	: _name (std::move (name))
	, _log (log)
	{
	}
	void update (ObservableInterface &subject) noexcept override { _log.push_back ({ _name, &subject }); }

private:
	std::string _name;
	std::vector<Call> &_log;
};

std::vector<std::string> names (const std::vector<Call> &log)
{
	std::vector<std::string> res;
	for (const auto &c : log)
	{
		res.push_back (c.name);
	}
	return res;
}

using Names = std::vector<std::string>;

class ObservableMulti : public ::testing::Test
{
protected:
	std::vector<Call> _log;
	RecordingObserver _a{ "A", _log };
	RecordingObserver _b{ "B", _log };
	RecordingObserver _c{ "C", _log };
	NotificationFlagCascadeMulti _flag;
};

TEST_F (ObservableMulti, NotifiesInOrderOfAdditionPassingItself)
{
	_flag.add_observer (_a);
	_flag.add_observer (_b);
	_flag.add_observer (_c);
	_flag.set ();

	EXPECT_EQ (names (_log), (Names{ "A", "B", "C" }));
	const ObservableInterface &self = _flag;
	for (const auto &c : _log)
	{
		EXPECT_EQ (c.subject_ptr, &self);
	}
	EXPECT_TRUE (_flag.get_state ());
}

// The flags hand themselves on as the subject by their own road: every road
// (one observer or a walk, set or a plain notification, reached through the
// flag or through its interface) must name the flag itself.
TEST (CascadingFlags, EveryNotificationRoadPassesTheFlagItself)
{
	std::vector<Call> log;
	RecordingObserver a{ "A", log };
	RecordingObserver b{ "B", log };
	NotificationFlagCascadeMulti multi_one;
	NotificationFlagCascadeMulti multi_two;
	NotificationFlagCascadeSingle single;
	multi_one.add_observer (a);
	multi_two.add_observer (a);
	multi_two.add_observer (b);
	single.add_observer (a);
	const std::vector<std::pair<NotificationFlagInterface *, ObservableInterface *>> flag_arr{
		{ &multi_one, &multi_one }, { &multi_two, &multi_two }, { &single, &single }
	};
	for (const auto &[flag_ptr, self_ptr] : flag_arr)
	{
		ObservableInterface &self = *self_ptr;
		for (int road = 0; road < 3; ++road)
		{
			log.clear ();
			if (road == 0)
			{
				flag_ptr->set ();
			}
			else if (road == 1)
			{
				self.notify_observers ();
			}
			else
			{
				flag_ptr->update (self);
			}
			ASSERT_FALSE (log.empty ());
			for (const auto &c : log)
			{
				EXPECT_EQ (c.subject_ptr, &self) << "road " << road << ", observer " << c.name;
			}
		}
	}
}

// Flags of the final classes are raised along the chain without asking
// each link; rewiring any link must still be heard, and an observer of
// another kind is told by the flag right below it.
TEST (CascadingFlags, ChainFollowsItsWiring)
{
	std::vector<Call> log;
	RecordingObserver rec{ "R", log };
	NotificationFlagCascadeMulti param;
	NotificationFlagCascadeSingle group;
	NotificationFlagCascadeSingle aggregate;
	NotificationFlag module;
	param.add_observer (group);
	group.add_observer (aggregate);
	aggregate.add_observer (module);
	const auto expect_raised = [&] (bool p, bool g, bool a, bool m, const char *step)
	{
		EXPECT_EQ (param.get_state (), p) << step;
		EXPECT_EQ (group.get_state (), g) << step;
		EXPECT_EQ (aggregate.get_state (), a) << step;
		EXPECT_EQ (module.get_state (), m) << step;
		param.clear ();
		group.clear ();
		aggregate.clear ();
		module.clear ();
	};

	param.set ();
	expect_raised (true, true, true, true, "whole chain");
	group.notify_observers ();
	expect_raised (false, false, true, true, "from the group, not raising it");

	aggregate.add_observer (rec); // replaces the module
	param.set ();
	expect_raised (true, true, true, false, "module replaced");
	ASSERT_EQ (names (log), (Names{ "R" }));
	const ObservableInterface &aggregate_itf = aggregate;
	EXPECT_EQ (log.back ().subject_ptr, &aggregate_itf);

	aggregate.remove_observer (module); // a stranger now: nothing changes
	aggregate.remove_observer (rec);
	param.set ();
	expect_raised (true, true, true, false, "aggregate unwired");
	EXPECT_EQ (log.size (), 1u);

	aggregate.add_observer (module);
	group.add_observer (module); // skips the aggregate
	param.set ();
	expect_raised (true, true, false, true, "group rewired");

	param.add_observer (rec); // two observers
	param.set ();
	expect_raised (true, true, false, true, "second observer");
	ASSERT_EQ (names (log), (Names{ "R", "R" }));
	const ObservableInterface &param_itf = param;
	EXPECT_EQ (log.back ().subject_ptr, &param_itf);

	param.remove_observer (group); // the recorder alone
	param.set ();
	expect_raised (true, false, false, false, "group unwired");
	EXPECT_EQ (log.size (), 3u);

	param.remove_observer (rec);
	param.add_observer (module); // the end flag alone
	param.set ();
	expect_raised (true, false, false, true, "end flag alone");

	param.remove_observer (module);
	param.set ();
	expect_raised (true, false, false, false, "no observer");
	param.add_observer (group);
	param.remove_observer (group);
	param.set ();
	expect_raised (true, false, false, false, "group gone again");
}

TEST_F (ObservableMulti, RegistersAnObserverOnlyOnce)
{
	_flag.add_observer (_a);
	_flag.add_observer (_b);
	_flag.add_observer (_a);
	_flag.set ();
	EXPECT_EQ (names (_log), (Names{ "A", "B" }));

	// One removal is enough to forget it.
	_log.clear ();
	_flag.remove_observer (_a);
	_flag.set ();
	EXPECT_EQ (names (_log), (Names{ "B" }));
}

TEST_F (ObservableMulti, RemovalKeepsTheOrderOfTheOthersAndIgnoresStrangers)
{
	_flag.add_observer (_a);
	_flag.add_observer (_b);
	_flag.remove_observer (_c);
	_flag.set ();
	EXPECT_EQ (names (_log), (Names{ "A", "B" }));

	_log.clear ();
	_flag.add_observer (_c);
	_flag.remove_observer (_a);
	_flag.add_observer (_a);
	_flag.set ();
	EXPECT_EQ (names (_log), (Names{ "B", "C", "A" }));
}

TEST_F (ObservableMulti, NotifiesOnEverySetAndNotifyObserversAlone)
{
	_flag.add_observer (_a);

	// notify_observers is usable on its own and does not raise the flag.
	_flag.notify_observers ();
	EXPECT_EQ (names (_log), (Names{ "A" }));
	EXPECT_FALSE (_flag.get_state ());

	_flag.set ();
	_flag.set ();
	EXPECT_EQ (names (_log), (Names{ "A", "A", "A" }));

	// clear never notifies.
	_flag.clear ();
	EXPECT_FALSE (_flag.get_state ());
	EXPECT_EQ (_log.size (), 3u);
}

// An observer that unregisters itself while the array is being walked: the
// walk must stay inside the array.
class SelfRemovingObserver : public ObserverInterface
{
public:
	explicit SelfRemovingObserver (ObservableInterface &subject)
	: _subject (subject)
	{
	}
	void update (ObservableInterface & /*subject*/) noexcept override
	{
		++_nbr_calls;
		_subject.remove_observer (*this);
	}
	int _nbr_calls = 0;

private:
	ObservableInterface &_subject;
};

TEST_F (ObservableMulti, ObserverRemovingItselfDuringTheWalkStaysInBounds)
{
	SelfRemovingObserver quitter (_flag);
	_flag.add_observer (_a);
	_flag.add_observer (quitter);
	_flag.set ();
	_flag.set ();

	EXPECT_EQ (quitter._nbr_calls, 1);
	EXPECT_EQ (names (_log), (Names{ "A", "A" }));
}

TEST (ObservableSingle, ASecondObserverReplacesTheFirst)
{
	std::vector<Call> log;
	RecordingObserver a{ "A", log };
	RecordingObserver b{ "B", log };
	NotificationFlagCascadeSingle flag;

	flag.set (); // no observer: nothing to call
	EXPECT_TRUE (flag.get_state ());

	flag.add_observer (a);
	flag.add_observer (b);
	flag.set ();
	EXPECT_EQ (names (log), (Names{ "B" }));
	const ObservableInterface &self = flag;
	EXPECT_EQ (log.back ().subject_ptr, &self);

	// Removing the forgotten one leaves the current one in place.
	flag.remove_observer (a);
	flag.set ();
	EXPECT_EQ (names (log), (Names{ "B", "B" }));

	flag.remove_observer (b);
	flag.notify_observers ();
	EXPECT_EQ (log.size (), 2u);
}

TEST (NotificationFlag, UpdateRaisesAndClearLowers)
{
	NotificationFlagCascadeSingle source;
	NotificationFlag flag;
	EXPECT_FALSE (flag.get_state ());

	NotificationFlagInterface &itf = flag;
	itf.update (source);
	EXPECT_TRUE (flag.get_state ());
	EXPECT_FALSE (source.get_state ());

	itf.clear ();
	EXPECT_FALSE (flag.get_state ());
	itf.set ();
	EXPECT_TRUE (flag.get_state ());
}

// A module's tree: parameter flags feed group flags, the groups feed the
// module flag. Parameter p0 belongs to both groups.
class NotificationFlagTree : public ::testing::Test
{
protected:
	void SetUp () override
	{
		ObservableInterface &p0 = _param_0;
		p0.add_observer (_group_a);
		p0.add_observer (_group_b);
		_param_1.add_observer (_group_b);
		_group_a.add_observer (_module);
		_group_b.add_observer (_module);
	}

	void expect_states (bool p0, bool p1, bool ga, bool gb, bool m) const
	{
		EXPECT_EQ (_param_0.get_state (), p0);
		EXPECT_EQ (_param_1.get_state (), p1);
		EXPECT_EQ (_group_a.get_state (), ga);
		EXPECT_EQ (_group_b.get_state (), gb);
		EXPECT_EQ (_module.get_state (), m);
	}

	void clear_all ()
	{
		for (NotificationFlagInterface *f :
		     std::vector<NotificationFlagInterface *>{ &_param_0, &_param_1, &_group_a, &_group_b, &_module })
		{
			f->clear ();
		}
	}

	NotificationFlagCascadeMulti _param_0;
	NotificationFlagCascadeMulti _param_1;
	NotificationFlagCascadeSingle _group_a;
	NotificationFlagCascadeSingle _group_b;
	NotificationFlag _module;
};

TEST_F (NotificationFlagTree, ASetRaisesEveryFlagAboveItAndNothingElse)
{
	_param_0.set ();
	expect_states (true, false, true, true, true);

	clear_all ();
	_param_1.set ();
	expect_states (false, true, false, true, true);
}

TEST_F (NotificationFlagTree, ClearTouchesOnlyTheFlagItself)
{
	_param_0.set ();
	_group_a.clear ();
	expect_states (true, false, false, true, true);

	_module.clear ();
	expect_states (true, false, false, true, false);

	// Already raised below: a repeated set still runs the whole chain.
	_param_0.set ();
	expect_states (true, false, true, true, true);
}

TEST_F (NotificationFlagTree, UnwiredGroupNoLongerReachesTheModule)
{
	_group_b.remove_observer (_module);
	_param_1.set ();
	expect_states (false, true, false, true, false);

	// The other group still does.
	_param_0.set ();
	expect_states (true, true, true, true, true);
}

} // namespace
