/*
 * Declares the tool's subcommands with one shared signature, so that code choosing among them can
 * call them all alike.
 */
#pragma once

#include <string>
#include <vector>

// Each subcommand takes the arguments after its name and returns the exit status.
int cmd_fmt(const std::vector<std::string>& args);
int cmd_check(const std::vector<std::string>& args);
int cmd_sim(const std::vector<std::string>& args);
int cmd_bench_play(const std::vector<std::string>& args);
int cmd_bench_list(const std::vector<std::string>& args);
int cmd_bench_editor(const std::vector<std::string>& args);
int cmd_bench_save(const std::vector<std::string>& args);
int cmd_bench_analysis(const std::vector<std::string>& args);
int cmd_bench_present(const std::vector<std::string>& args);
// When a run has both, a failed picture write (2) outranks a picture whose frame was not drawn
// (1).
int cmd_drive(const std::vector<std::string>& args);
int cmd_monkey(const std::vector<std::string>& args);
int cmd_solve(const std::vector<std::string>& args);
int cmd_history(const std::vector<std::string>& args);
