#pragma once
// FFmpeg's libraries (libavformat, libavcodec, libswscale, libswresample,
// libavutil and the sixty-odd codec, container and network libraries they
// bring) are loaded on the first call into them, not when the program
// starts: a run that never opens a media file never maps them. The program
// does not link them; FFmpeg.h includes this header after FFmpeg's own
// headers, and every FFmpeg function the media code calls goes through a
// pointer looked up in the loaded libraries on its first call.
//
// A function the media code starts calling needs its line below: without
// it, linking fails with an undefined reference to it. Every FFmpeg header
// the media code uses is included here, before the names below are
// defined; code includes no other after this one (the names would clash
// with its declarations).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "LazyLibrary.h"

namespace FFmpegLibrary {

// libavutil, libswresample, libswscale, libavcodec and libavformat, of the
// ABI the media code is built against.
LazyLibrary& shared();

}  // namespace FFmpegLibrary

#define QUAVEL_FFMPEG_FUNCTION(name) QUAVEL_LAZY_FUNCTION(FFmpegLibrary::shared(), name)

#define av_channel_layout_compare QUAVEL_FFMPEG_FUNCTION(av_channel_layout_compare)
#define av_channel_layout_copy QUAVEL_FFMPEG_FUNCTION(av_channel_layout_copy)
#define av_channel_layout_default QUAVEL_FFMPEG_FUNCTION(av_channel_layout_default)
#define av_channel_layout_uninit QUAVEL_FFMPEG_FUNCTION(av_channel_layout_uninit)
#define av_d2q QUAVEL_FFMPEG_FUNCTION(av_d2q)
#define av_dict_free QUAVEL_FFMPEG_FUNCTION(av_dict_free)
#define av_dict_set QUAVEL_FFMPEG_FUNCTION(av_dict_set)
#define av_find_best_stream QUAVEL_FFMPEG_FUNCTION(av_find_best_stream)
#define av_frame_alloc QUAVEL_FFMPEG_FUNCTION(av_frame_alloc)
#define av_frame_free QUAVEL_FFMPEG_FUNCTION(av_frame_free)
#define av_frame_get_buffer QUAVEL_FFMPEG_FUNCTION(av_frame_get_buffer)
#define av_frame_make_writable QUAVEL_FFMPEG_FUNCTION(av_frame_make_writable)
#define av_frame_ref QUAVEL_FFMPEG_FUNCTION(av_frame_ref)
#define av_frame_unref QUAVEL_FFMPEG_FUNCTION(av_frame_unref)
#define av_free QUAVEL_FFMPEG_FUNCTION(av_free)
#define av_freep QUAVEL_FFMPEG_FUNCTION(av_freep)
#define av_image_alloc QUAVEL_FFMPEG_FUNCTION(av_image_alloc)
#define av_interleaved_write_frame QUAVEL_FFMPEG_FUNCTION(av_interleaved_write_frame)
#define av_log_format_line2 QUAVEL_FFMPEG_FUNCTION(av_log_format_line2)
#define av_log_get_level QUAVEL_FFMPEG_FUNCTION(av_log_get_level)
#define av_log_set_callback QUAVEL_FFMPEG_FUNCTION(av_log_set_callback)
#define av_log_set_level QUAVEL_FFMPEG_FUNCTION(av_log_set_level)
#define av_malloc QUAVEL_FFMPEG_FUNCTION(av_malloc)
#define av_match_list QUAVEL_FFMPEG_FUNCTION(av_match_list)
#define av_new_packet QUAVEL_FFMPEG_FUNCTION(av_new_packet)
#define av_opt_set QUAVEL_FFMPEG_FUNCTION(av_opt_set)
#define av_packet_alloc QUAVEL_FFMPEG_FUNCTION(av_packet_alloc)
#define av_packet_free QUAVEL_FFMPEG_FUNCTION(av_packet_free)
#define av_packet_move_ref QUAVEL_FFMPEG_FUNCTION(av_packet_move_ref)
#define av_packet_rescale_ts QUAVEL_FFMPEG_FUNCTION(av_packet_rescale_ts)
#define av_packet_unref QUAVEL_FFMPEG_FUNCTION(av_packet_unref)
#define av_read_frame QUAVEL_FFMPEG_FUNCTION(av_read_frame)
#define av_rescale_q QUAVEL_FFMPEG_FUNCTION(av_rescale_q)
#define av_seek_frame QUAVEL_FFMPEG_FUNCTION(av_seek_frame)
#define av_stream_get_side_data QUAVEL_FFMPEG_FUNCTION(av_stream_get_side_data)
#define av_stream_new_side_data QUAVEL_FFMPEG_FUNCTION(av_stream_new_side_data)
#define av_strerror QUAVEL_FFMPEG_FUNCTION(av_strerror)
#define av_write_trailer QUAVEL_FFMPEG_FUNCTION(av_write_trailer)

#define avcodec_alloc_context3 QUAVEL_FFMPEG_FUNCTION(avcodec_alloc_context3)
#define avcodec_find_decoder QUAVEL_FFMPEG_FUNCTION(avcodec_find_decoder)
#define avcodec_find_encoder QUAVEL_FFMPEG_FUNCTION(avcodec_find_encoder)
#define avcodec_find_encoder_by_name QUAVEL_FFMPEG_FUNCTION(avcodec_find_encoder_by_name)
#define avcodec_flush_buffers QUAVEL_FFMPEG_FUNCTION(avcodec_flush_buffers)
#define avcodec_free_context QUAVEL_FFMPEG_FUNCTION(avcodec_free_context)
#define avcodec_get_name QUAVEL_FFMPEG_FUNCTION(avcodec_get_name)
#define avcodec_open2 QUAVEL_FFMPEG_FUNCTION(avcodec_open2)
#define avcodec_parameters_alloc QUAVEL_FFMPEG_FUNCTION(avcodec_parameters_alloc)
#define avcodec_parameters_copy QUAVEL_FFMPEG_FUNCTION(avcodec_parameters_copy)
#define avcodec_parameters_free QUAVEL_FFMPEG_FUNCTION(avcodec_parameters_free)
#define avcodec_parameters_from_context QUAVEL_FFMPEG_FUNCTION(avcodec_parameters_from_context)
#define avcodec_parameters_to_context QUAVEL_FFMPEG_FUNCTION(avcodec_parameters_to_context)
#define avcodec_receive_frame QUAVEL_FFMPEG_FUNCTION(avcodec_receive_frame)
#define avcodec_receive_packet QUAVEL_FFMPEG_FUNCTION(avcodec_receive_packet)
#define avcodec_send_frame QUAVEL_FFMPEG_FUNCTION(avcodec_send_frame)
#define avcodec_send_packet QUAVEL_FFMPEG_FUNCTION(avcodec_send_packet)

#define avformat_alloc_context QUAVEL_FFMPEG_FUNCTION(avformat_alloc_context)
#define avformat_alloc_output_context2 QUAVEL_FFMPEG_FUNCTION(avformat_alloc_output_context2)
#define avformat_close_input QUAVEL_FFMPEG_FUNCTION(avformat_close_input)
#define avformat_find_stream_info QUAVEL_FFMPEG_FUNCTION(avformat_find_stream_info)
#define avformat_free_context QUAVEL_FFMPEG_FUNCTION(avformat_free_context)
#define avformat_index_get_entries_count QUAVEL_FFMPEG_FUNCTION(avformat_index_get_entries_count)
#define avformat_index_get_entry QUAVEL_FFMPEG_FUNCTION(avformat_index_get_entry)
#define avformat_new_stream QUAVEL_FFMPEG_FUNCTION(avformat_new_stream)
#define avformat_open_input QUAVEL_FFMPEG_FUNCTION(avformat_open_input)
#define avformat_write_header QUAVEL_FFMPEG_FUNCTION(avformat_write_header)

#define avio_alloc_context QUAVEL_FFMPEG_FUNCTION(avio_alloc_context)
#define avio_closep QUAVEL_FFMPEG_FUNCTION(avio_closep)
#define avio_context_free QUAVEL_FFMPEG_FUNCTION(avio_context_free)
#define avio_feof QUAVEL_FFMPEG_FUNCTION(avio_feof)
#define avio_flush QUAVEL_FFMPEG_FUNCTION(avio_flush)
#define avio_open QUAVEL_FFMPEG_FUNCTION(avio_open)

#define swr_alloc_set_opts2 QUAVEL_FFMPEG_FUNCTION(swr_alloc_set_opts2)
#define swr_convert QUAVEL_FFMPEG_FUNCTION(swr_convert)
#define swr_free QUAVEL_FFMPEG_FUNCTION(swr_free)
#define swr_get_delay QUAVEL_FFMPEG_FUNCTION(swr_get_delay)
#define swr_get_out_samples QUAVEL_FFMPEG_FUNCTION(swr_get_out_samples)
#define swr_init QUAVEL_FFMPEG_FUNCTION(swr_init)

#define sws_freeContext QUAVEL_FFMPEG_FUNCTION(sws_freeContext)
#define sws_getCachedContext QUAVEL_FFMPEG_FUNCTION(sws_getCachedContext)
#define sws_getCoefficients QUAVEL_FFMPEG_FUNCTION(sws_getCoefficients)
#define sws_getContext QUAVEL_FFMPEG_FUNCTION(sws_getContext)
#define sws_scale QUAVEL_FFMPEG_FUNCTION(sws_scale)
#define sws_setColorspaceDetails QUAVEL_FFMPEG_FUNCTION(sws_setColorspaceDetails)
