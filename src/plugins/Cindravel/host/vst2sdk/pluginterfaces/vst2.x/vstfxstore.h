// The bank-chunk header of VST2 preset files, which the framework's VST3
// client writes in front of its state so that it can stand in for the VST2
// plug-in. Classic layout: seven 32-bit fields, 128 reserved bytes, then the
// chunk size and the chunk data.
#pragma once

// Included by the framework inside a namespace: no standard headers here;
// int is 32 bits on every platform the plug-in builds for.

struct fxBank
{
	int chunkMagic;
	int byteSize;
	int fxMagic;
	int version;
	int fxID;
	int fxVersion;
	int numPrograms;
	char future[128];

	union
	{
		struct
		{
			int size;
			char chunk[8];
		} data;
	} content;
};
