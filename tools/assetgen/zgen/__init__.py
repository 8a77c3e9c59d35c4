"""Zandrilo asset generator: pictures, glyphs, music and sample levels drawn from code."""
