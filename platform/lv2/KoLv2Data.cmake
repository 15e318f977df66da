# Run after the framework's helper has written the LV2 bundle's data (cmake -P, with
# KO_LV2_BUNDLE naming the bundle folder): two corrections to its dsp.ttl, each made in
# place, and leaving a corrected file as it is.
#
# - The framework names the maintainer's e-mail address from the build's company e-mail;
#   without one it writes "foaf:mbox <>", a link to the file itself, which hosts show as the
#   address. The plug-in has no address to name: the empty one is left out.
# - It writes every parameter with a float range (rdfs:range atom:Float), but writes the
#   range's default, minimum and maximum as the C++ stream prints them: whole numbers come
#   out as integers ("0", "15"), which Turtle reads as xsd:integer. They get a decimal point.

if(NOT KO_LV2_BUNDLE)
    message(FATAL_ERROR "KO_LV2_BUNDLE must name the LV2 bundle's folder")
endif()

set(file "${KO_LV2_BUNDLE}/dsp.ttl")
file(READ "${file}" text)
set(original "${text}")

string(REPLACE "\n\t\tfoaf:mbox <> ;" "" text "${text}")

# A parameter's three lines start with one tab (the ports' with two, and the framework
# writes those as decimals); the number ends at a space (" ;", " .") or a tab ("\t ;").
string(REGEX REPLACE "(\n\tlv2:(default|minimum|maximum) -?[0-9]+)([ \t])" "\\1.0\\3" text "${text}")

if(NOT text STREQUAL original)
    file(WRITE "${file}.tmp" "${text}")
    file(RENAME "${file}.tmp" "${file}")
endif()
