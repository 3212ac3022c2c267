/*
 * Keeps references to the tempo and companion values beside the beat value; they must outlive the
 * bridge's use.
 */
#include "host/TempoValueBridge.h"

TempoValueBridge::TempoValueBridge (const ParamRecord &rec, cr::Value &val, const cr::Value &tempo,
                                    const cr::Value &companion)
: ValueBridge (rec, val)
, _tempo (tempo)
, _companion (companion)
{
}
