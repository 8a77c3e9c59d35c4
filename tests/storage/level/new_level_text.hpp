#pragma once

// The twelve lines of a new level's file, exactly as they are written.
inline const char* const NEW_LEVEL_TEXT =
    "{\n"
    "  \"name\": \"Unnamed\",\n"
    "  \"objects\": [],\n"
    "  \"settings\": {\n"
    "    \"speed\": 1,\n"
    "    \"bg_color\": [\n"
    "      50,\n"
    "      50,\n"
    "      80\n"
    "    ]\n"
    "  }\n"
    "}";
