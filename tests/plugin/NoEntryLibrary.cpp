// A loadable library without a VSTPluginMain, for the host's load-failure tests.

extern "C" __attribute__ ((visibility ("default"))) int koNotAPlugin()
{
    return 0;
}
