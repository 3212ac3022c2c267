#pragma once

namespace PluginRenderBench
{

// The host block size of the plug-in benchmarks, in frames; before they run.
void set_block_size (int nbr_spl);

} // namespace PluginRenderBench
