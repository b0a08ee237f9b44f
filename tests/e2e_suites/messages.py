# SPDX-License-Identifier: MIT
"""The program's own messages that the suites wait for."""

READ_FAILED = "パラメータファイル({})からのデータ読み込みに失敗しました"
PARSE_FAILED = "パラメータファイル({})の解析に失敗しました"


def read_failed(path):
    return READ_FAILED.format(path)


def parse_failed(path):
    return PARSE_FAILED.format(path)
