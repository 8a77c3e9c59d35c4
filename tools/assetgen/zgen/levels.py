"""Sample levels."""


def level_files():
    return {}
